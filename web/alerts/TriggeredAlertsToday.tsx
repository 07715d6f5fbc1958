// The dashboard widget of the rules fired since the previous visit; every click opens the drawer.
import { Bell, ChevronRight } from "lucide-react";
import { useMemo } from "react";
import { emitAppEvent } from "../foundation/events";
import { useLocaleStore, useT } from "../foundation/i18n";
import { describeAlertRule } from "./describe";
import { FIRED_ROWS_SHOWN, firedAgo, firedSince } from "./firedSince";
import { LAST_VISIT_CUTOFF_MS, useAlertRulesStore } from "./index";

const openDrawer = () => emitAppEvent("zuvo:open-alerts-drawer", {});

export function TriggeredAlertsToday({ cutoffMs = LAST_VISIT_CUTOFF_MS }: { cutoffMs?: number }) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const rules = useAlertRulesStore((state) => state.rules);
  const isLoaded = useAlertRulesStore((state) => state.isLoaded);
  const fired = useMemo(() => firedSince(rules, cutoffMs), [rules, cutoffMs]);
  const now = Date.now();
  const rest = fired.length - FIRED_ROWS_SHOWN;

  return (
    <div className="flex h-full flex-col text-sm" data-testid="triggered-alerts-today">
      <button
        type="button"
        onClick={openDrawer}
        className="flex items-center gap-2 border-b border-zinc-800 px-3 py-2 text-left hover:bg-zinc-900"
      >
        <Bell size={14} aria-hidden="true" />
        <span className="font-semibold text-zinc-100">{t("alerts.widget.title")}</span>
        {fired.length > 0 ? (
          <span data-testid="fired-count" className="rounded-full bg-amber-500 px-1.5 text-[10px] text-black">
            {fired.length}
          </span>
        ) : null}
        <span className="ml-auto flex items-center text-xs text-zinc-400">
          {t("alerts.widget.viewAll")}
          <ChevronRight size={12} aria-hidden="true" />
        </span>
      </button>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {!isLoaded ? (
          <div className="flex flex-col gap-2 p-3" aria-hidden="true">
            {[0, 60, 120].map((delay) => (
              <div
                key={delay}
                data-testid="fired-placeholder"
                className="h-4 animate-pulse rounded bg-zinc-800"
                style={{ animationDelay: `${delay}ms` }}
              />
            ))}
          </div>
        ) : fired.length === 0 ? (
          <div className="p-3 text-zinc-500">{t("alerts.widget.empty")}</div>
        ) : (
          <>
            {fired.slice(0, FIRED_ROWS_SHOWN).map((rule) => (
              <button
                key={rule.id}
                type="button"
                data-testid="fired-row"
                onClick={openDrawer}
                className="flex w-full flex-col border-b border-zinc-900 px-3 py-1.5 text-left hover:bg-zinc-900"
              >
                <span className="text-zinc-200">{describeAlertRule(rule, locale)}</span>
                <span className="text-xs text-zinc-500">{firedAgo(rule.triggeredAt, now, t)}</span>
              </button>
            ))}
            {rest > 0 ? (
              <button
                type="button"
                onClick={openDrawer}
                className="w-full px-3 py-1.5 text-left text-xs text-zinc-400 hover:bg-zinc-900"
              >
                {t("alerts.widget.more", { count: rest })}
              </button>
            ) : null}
          </>
        )}
      </div>
    </div>
  );
}
