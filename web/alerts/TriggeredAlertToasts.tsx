// Short-lived cards for rules the poll found fired: each lasts 8 s, the newest three show, and a
// sweep runs every second only while one is up. A click opens the drawer; both it and the dismiss
// button acknowledge the rule.
import { Bell, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { onAppEvent } from "../foundation/events";
import { useLocaleStore, useT } from "../foundation/i18n";
import { isAlertRule } from "./api";
import { describeAlertRule } from "./describe";
import { useAlertRulesStore } from "./index";
import type { AlertRule } from "./types";

export const TOAST_LIFETIME_MS = 8_000;
export const TOAST_SWEEP_MS = 1_000;
export const MAX_TOASTS = 3;

interface Toast {
  key: number;
  rule: AlertRule;
  expiresAt: number;
}

export function TriggeredAlertToasts({ onOpenDrawer }: { onOpenDrawer: () => void }) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const [toasts, setToasts] = useState<Toast[]>([]);
  const nextKey = useRef(0);

  useEffect(
    () =>
      onAppEvent("zuvo:alert-rule-triggered", (detail) => {
        if (!isAlertRule(detail)) return;
        nextKey.current += 1;
        const toast = { key: nextKey.current, rule: detail, expiresAt: Date.now() + TOAST_LIFETIME_MS };
        setToasts((current) => [...current, toast].slice(-MAX_TOASTS));
      }),
    [],
  );

  const showing = toasts.length > 0;
  useEffect(() => {
    if (!showing) return;
    const sweep = setInterval(() => {
      const now = Date.now();
      setToasts((current) => {
        const left = current.filter((toast) => toast.expiresAt > now);
        return left.length === current.length ? current : left;
      });
    }, TOAST_SWEEP_MS);
    return () => clearInterval(sweep);
  }, [showing]);

  if (!showing) return null;
  const remove = (key: number) => setToasts((current) => current.filter((toast) => toast.key !== key));
  const acknowledge = (id: string) => useAlertRulesStore.getState().acknowledge(id);
  const open = (toast: Toast) => {
    acknowledge(toast.rule.id);
    onOpenDrawer();
    remove(toast.key);
  };

  return (
    <div className="pointer-events-none fixed top-10 right-3 z-[90] flex w-80 flex-col gap-2">
      {toasts.map((toast) => (
        // biome-ignore lint/a11y/useSemanticElements: the card holds its own dismiss button.
        <div
          key={toast.key}
          role="button"
          tabIndex={0}
          data-testid="alert-toast"
          onClick={() => open(toast)}
          onKeyDown={(event) => {
            if (event.key === "Enter") open(toast);
          }}
          className="pointer-events-auto flex cursor-pointer items-start gap-2 rounded border border-red-900 bg-zinc-950 p-3 text-sm text-zinc-100 shadow-lg"
        >
          <Bell size={16} className="mt-0.5 shrink-0 text-red-500" aria-hidden="true" />
          <div className="min-w-0 flex-1">
            <div className="font-semibold">
              {t("alerts.toast.title", { symbol: toast.rule.symbol.toUpperCase() })}
            </div>
            <div className="text-zinc-400">{describeAlertRule(toast.rule, locale)}</div>
          </div>
          <button
            type="button"
            aria-label={t("alerts.toast.dismiss")}
            title={t("alerts.toast.dismiss")}
            onClick={(event) => {
              event.stopPropagation();
              remove(toast.key);
              acknowledge(toast.rule.id);
            }}
            className="rounded p-0.5 text-zinc-500 hover:bg-zinc-800 hover:text-zinc-100"
          >
            <X size={14} />
          </button>
        </div>
      ))}
    </div>
  );
}
