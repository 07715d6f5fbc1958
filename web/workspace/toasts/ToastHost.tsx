// Short self-dismissing messages in the top-right corner. Any module raises one by emitting "zuvo:toast".
import { CircleCheck, CircleX, Info, TriangleAlert, X } from "lucide-react";
import { useEffect, useState } from "react";
import { onAppEvent } from "../../foundation/events";
import { useT } from "../../foundation/i18n";

export const TOAST_EVENT = "zuvo:toast";
export const MAX_TOASTS = 3;
export const DEFAULT_TOAST_TTL_MS = 4_000;
export const TOAST_SWEEP_MS = 250;

export type ToastKind = "success" | "info" | "warn" | "error";

/** The detail of "zuvo:toast". */
export interface ToastEvent {
  kind: ToastKind;
  message: string;
  ttl?: number;
}

interface Toast {
  id: number;
  kind: ToastKind;
  message: string;
  expiresAt: number;
}

const KINDS: readonly ToastKind[] = ["success", "info", "warn", "error"];

let nextToastId = 1;

function toastFrom(detail: unknown, now: number): Toast | null {
  if (typeof detail !== "object" || detail === null) return null;
  const { kind, message, ttl } = detail as Record<string, unknown>;
  if (typeof kind !== "string" || !(KINDS as readonly string[]).includes(kind)) return null;
  if (typeof message !== "string") return null;
  const lifetime = typeof ttl === "number" && ttl > 0 ? ttl : DEFAULT_TOAST_TTL_MS;
  return { id: nextToastId++, kind: kind as ToastKind, message, expiresAt: now + lifetime };
}

const KIND_STYLE: Record<ToastKind, { icon: typeof Info; tint: string }> = {
  success: { icon: CircleCheck, tint: "border-emerald-500/40 bg-emerald-950/90 text-emerald-100" },
  info: { icon: Info, tint: "border-sky-500/40 bg-sky-950/90 text-sky-100" },
  warn: { icon: TriangleAlert, tint: "border-amber-500/40 bg-amber-950/90 text-amber-100" },
  error: { icon: CircleX, tint: "border-red-500/40 bg-red-950/90 text-red-100" },
};

export function ToastHost() {
  const t = useT();
  const [toasts, setToasts] = useState<Toast[]>([]);
  const showing = toasts.length > 0;

  useEffect(
    () =>
      onAppEvent(TOAST_EVENT, (detail) => {
        const toast = toastFrom(detail, Date.now());
        if (!toast) return;
        setToasts((list) =>
          list.length < MAX_TOASTS ? [...list, toast] : [...list.slice(-(MAX_TOASTS - 1)), toast],
        );
      }),
    [],
  );

  useEffect(() => {
    if (!showing) return;
    const sweep = setInterval(() => {
      const now = Date.now();
      setToasts((list) => {
        const alive = list.filter((toast) => toast.expiresAt > now);
        return alive.length === list.length ? list : alive;
      });
    }, TOAST_SWEEP_MS);
    return () => clearInterval(sweep);
  }, [showing]);

  if (!showing) return null;
  return (
    <div className="pointer-events-none fixed top-3 right-3 z-[60] flex flex-col gap-2">
      {toasts.map((toast) => {
        const { icon: Icon, tint } = KIND_STYLE[toast.kind];
        return (
          // biome-ignore lint/a11y/useSemanticElements: a live status message, not a form output.
          <div
            key={toast.id}
            role="status"
            data-toast-kind={toast.kind}
            className={`pointer-events-auto flex w-80 items-start gap-2 rounded-md border px-3 py-2 text-sm shadow-lg ${tint}`}
          >
            <Icon aria-hidden="true" className="mt-0.5 h-4 w-4 shrink-0" />
            <p className="min-w-0 flex-1 break-words">{toast.message}</p>
            <button
              type="button"
              aria-label={t("shell.dismissToast")}
              title={t("shell.dismissToast")}
              className="shrink-0 rounded p-0.5 opacity-70 hover:opacity-100"
              onClick={() => setToasts((list) => list.filter((entry) => entry.id !== toast.id))}
            >
              <X aria-hidden="true" className="h-3.5 w-3.5" />
            </button>
          </div>
        );
      })}
    </div>
  );
}
