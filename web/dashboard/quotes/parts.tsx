// Small pieces the quote widgets share: the change badge, the as-of stamp with its freshness dot,
// and the skeleton of a loading cell.
import { Clock } from "lucide-react";
import { useEffect, useState } from "react";
import { formatClockTime, formatTimeAgo, toEpochMs } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { freshness } from "./math";

export const FRESHNESS_TICK_MS = 30_000;

export interface ChangeBadgeProps {
  value: number;
  suffix?: string;
  decimals?: number;
  size?: "xs" | "sm";
  pill?: boolean;
}

export function ChangeBadge({
  value,
  suffix = "%",
  decimals = 2,
  size = "xs",
  pill = false,
}: ChangeBadgeProps) {
  const v = Number.isFinite(value) ? value : 0;
  const arrow = v > 0 ? "▲" : v < 0 ? "▼" : "■";
  const tone = v > 0 ? "text-emerald-400" : v < 0 ? "text-rose-400" : "text-zinc-500";
  const ground = pill ? (v > 0 ? " bg-emerald-500/10" : v < 0 ? " bg-rose-500/10" : " bg-zinc-500/10") : "";
  return (
    <span
      data-testid="change-badge"
      className={`inline-flex items-center gap-0.5 tabular-nums ${size === "sm" ? "text-sm" : "text-[11px]"} ${tone}${ground}${pill ? " rounded px-1" : ""}`}
    >
      <span aria-hidden="true">{arrow}</span>
      {`${v >= 0 ? "+" : "-"}${Math.abs(v).toFixed(decimals)}${suffix}`}
    </span>
  );
}

const DOT = { fresh: "bg-emerald-400", ok: "bg-zinc-500", stale: "bg-rose-500" } as const;

export interface AsOfStampProps {
  asOf: number | string | null | undefined;
  marketClosed?: boolean;
  freshness?: "auto" | "never";
  bottom?: boolean;
}

export function AsOfStamp({
  asOf,
  marketClosed = false,
  freshness: mode = "auto",
  bottom = false,
}: AsOfStampProps) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), FRESHNESS_TICK_MS);
    return () => clearInterval(timer);
  }, []);
  const ms = toEpochMs(asOf ?? null);
  if (ms === null) return null;
  const fresh = mode === "never" ? "ok" : freshness(now - ms);
  return (
    <div
      data-testid="as-of-stamp"
      data-freshness={fresh}
      title={t("dashboard.market.updated", { time: formatTimeAgo(ms, locale, now) })}
      className={`flex items-center gap-1 text-[10px] text-zinc-500 ${bottom ? "mt-auto pt-1" : ""}`}
    >
      <span className={`inline-block h-1.5 w-1.5 rounded-full ${DOT[fresh]}`} aria-hidden="true" />
      <Clock size={10} aria-hidden="true" />
      <span>{formatClockTime(ms)}</span>
      {marketClosed ? <span>· {t("dashboard.market.marketClosed")}</span> : null}
    </div>
  );
}

export function SkeletonCell() {
  return <div className="h-12 animate-pulse rounded bg-zinc-800/60" data-testid="skeleton-cell" />;
}
