// Pieces the calendar widgets share: the refresh bar, the spinner, the failure line with its retry,
// and the short dates.
import { Loader2, RefreshCw } from "lucide-react";
import type { ReactNode } from "react";
import { intlLocaleTag } from "../../foundation/format";
import { getLocale, useT } from "../../foundation/i18n";

export function RefreshButton({ onClick, spinning }: { onClick: () => void; spinning: boolean }) {
  const t = useT();
  return (
    <button
      type="button"
      title={t("dashboard.fomc.refresh")}
      aria-label={t("dashboard.fomc.refresh")}
      className="rounded p-0.5 text-zinc-500 hover:bg-zinc-800 hover:text-zinc-200"
      onClick={onClick}
    >
      <RefreshCw size={11} className={spinning ? "animate-spin" : ""} aria-hidden="true" />
    </button>
  );
}

export function Spinner() {
  return (
    <div className="flex h-full items-center justify-center p-3" data-testid="calendar-spinner">
      <Loader2 size={16} className="animate-spin text-zinc-500" aria-hidden="true" />
    </div>
  );
}

export function Failure({ text, onRetry }: { text: string; onRetry: () => void }) {
  const t = useT();
  return (
    <div role="alert" className="flex flex-col items-center gap-2 p-3 text-center text-xs text-zinc-400">
      <p>{text}</p>
      <button
        type="button"
        className="rounded border border-zinc-700 px-2 py-0.5 text-zinc-200 hover:bg-zinc-800"
        onClick={onRetry}
      >
        {t("dashboard.fomc.retry")}
      </button>
    </div>
  );
}

export function Empty({ children }: { children: ReactNode }) {
  return <div className="p-3 text-center text-xs text-zinc-500">{children}</div>;
}

/** "Dec 16" in the UI language, of the date's UTC day. */
export function shortDate(date: string): string {
  const at = Date.parse(`${date.slice(0, 10)}T00:00:00Z`);
  if (Number.isNaN(at)) return date;
  return new Intl.DateTimeFormat(intlLocaleTag(getLocale()), {
    month: "short",
    day: "numeric",
    timeZone: "UTC",
  }).format(at);
}

/** "Dec 16 – 17" in the UI language. */
export function shortRange(from: string, to: string): string {
  const start = Date.parse(`${from.slice(0, 10)}T00:00:00Z`);
  const end = Date.parse(`${to.slice(0, 10)}T00:00:00Z`);
  if (Number.isNaN(start) || Number.isNaN(end)) return shortDate(from);
  return new Intl.DateTimeFormat(intlLocaleTag(getLocale()), {
    month: "short",
    day: "numeric",
    timeZone: "UTC",
  }).formatRange(start, end);
}

export const GOLD = "text-amber-400";
