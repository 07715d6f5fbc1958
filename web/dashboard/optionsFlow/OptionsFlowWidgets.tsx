// The four options-flow widgets. Each subscribes to its feed's shared poller while mounted and
// shows, in this order: the error panel (only before any result), a skeleton, the degraded notice
// of an unavailable feed, the empty text, or its rows.
import { Activity, BarChart3, Layers, Waves } from "lucide-react";
import { type ReactNode, useEffect, useState } from "react";
import { type TranslationKey, useT } from "../../foundation/i18n";
import { useLocaleStore } from "../../foundation/i18n/localeStore";
import { ErrorRetry } from "../../foundation/ui/ErrorRetry";
import { analytics } from "../../telemetry";
import type {
  DarkPoolResult,
  MarketFlowResult,
  MarketTideResult,
  OiChangeResult,
  OptionSide,
  TidePoint,
} from "./feeds";
import { degradedNoticeKey } from "./feeds";
import {
  clockText,
  compactCount,
  compactDollars,
  expiryText,
  growthText,
  signedCount,
  signedDollars,
  strikeText,
  venueName,
} from "./format";
import { darkPoolPoller, marketFlowPoller, marketTidePoller, oiChangePoller } from "./index";
import type { FeedPoller } from "./poller";

type Feed = { available: boolean; reason: string | null };

/** The last result and error of a feed while the calling widget is mounted. */
export function useFeed<T>(poller: FeedPoller<T>) {
  const [result, setResult] = useState<T | null>(() => poller.getLast());
  const [error, setError] = useState<Error | null>(null);
  useEffect(
    () =>
      poller.subscribe(
        (next) => {
          setResult(next);
          setError(null);
        },
        (failure) => setError(failure),
      ),
    [poller],
  );
  const retry = () => {
    setError(null);
    void poller.refresh();
  };
  return { result, error, retry };
}

function FeedFrame<T extends Feed>(props: {
  testId: string;
  icon: ReactNode;
  label: TranslationKey;
  feed: ReturnType<typeof useFeed<T>>;
  count: (result: T) => number;
  countText?: (count: number) => string;
  empty: TranslationKey;
  children: (result: T) => ReactNode;
}) {
  const t = useT();
  const { result, error, retry } = props.feed;
  let body: ReactNode;
  if (error && result === null) body = <ErrorRetry onRetry={retry} error={error} />;
  else if (result === null)
    body = (
      <div className="flex flex-col gap-1 p-2" data-testid="flow-skeleton">
        {[0, 1, 2, 3].map((i) => (
          <div key={i} className="h-4 animate-pulse rounded bg-zinc-800/60" />
        ))}
      </div>
    );
  else if (!result.available)
    body = (
      <p className="p-3 text-center text-xs text-zinc-500" data-testid="flow-degraded">
        {t(degradedNoticeKey(result.reason))}
      </p>
    );
  else if (props.count(result) === 0)
    body = <p className="p-3 text-center text-xs text-zinc-500">{t(props.empty)}</p>;
  else body = props.children(result);
  const count = result?.available ? props.count(result) : null;
  return (
    <div className="flex h-full flex-col text-xs" data-testid={props.testId}>
      <div className="flex items-center gap-1.5 px-2 py-1 text-zinc-400">
        {props.icon}
        <span>{t(props.label)}</span>
        {count !== null ? (
          <span className="ml-auto text-[10px] text-zinc-500">
            {props.countText ? props.countText(count) : count}
          </span>
        ) : null}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">{body}</div>
    </div>
  );
}

function SideCell({ side }: { side: OptionSide }) {
  if (side === "call") return <span className="text-emerald-300">CALL</span>;
  if (side === "put") return <span className="text-rose-300">PUT</span>;
  return <span className="text-zinc-500">—</span>;
}

const byDesc = <T,>(rows: readonly T[], key: (row: T) => number) => [...rows].sort((a, b) => key(b) - key(a));
const HEAD = "px-2 py-0.5 text-left font-normal text-zinc-500";
const CELL = "px-2 py-0.5 tabular-nums";

export function UnusualOptionsWidget({
  poller = marketFlowPoller,
}: {
  poller?: FeedPoller<MarketFlowResult>;
}) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const feed = useFeed(poller);
  return (
    <FeedFrame
      testId="unusual-options"
      icon={<Activity size={12} aria-hidden="true" />}
      label="dashboard.uw.flow.label"
      feed={feed}
      count={(r) => r.rows.length}
      empty="dashboard.uw.flow.empty"
    >
      {(result) => (
        <table className="w-full">
          <thead>
            <tr>
              {(["ticker", "side", "strike", "expiry", "premium", "type"] as const).map((c) => (
                <th key={c} className={HEAD}>
                  {t(`dashboard.uw.col.${c}`)}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {byDesc(result.rows, (r) => r.premium ?? -1).map((row, i) => (
              <tr
                key={`${row.ticker}-${row.firedAt}-${i}`}
                className="cursor-pointer border-t border-zinc-800/60 hover:bg-zinc-800/40"
                data-testid="flow-row"
                onClick={() =>
                  analytics.emit("optionsflow", "row_opened", {
                    side: row.side,
                    ...(row.tag ? { tag: row.tag } : {}),
                  })
                }
              >
                <td className={`${CELL} font-semibold text-zinc-100`}>{row.ticker}</td>
                <td className={CELL}>
                  <SideCell side={row.side} />
                </td>
                <td className={CELL}>{strikeText(row.strike)}</td>
                <td className={CELL}>{row.expiry ? expiryText(row.expiry, locale) : "—"}</td>
                <td className={CELL}>{row.premium === null ? "—" : compactDollars(row.premium)}</td>
                <td className={CELL} title={row.rule || undefined}>
                  {row.tags.length > 0 ? row.tags.map((tag) => tag.toUpperCase()).join(" ") : "—"}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </FeedFrame>
  );
}

const SPARK_W = 200;
const SPARK_H = 48;

function TideSparkline({ series }: { series: readonly TidePoint[] }) {
  const t = useT();
  const values = series.map((p) => p.netFlow).filter((v): v is number => v !== null && Number.isFinite(v));
  if (values.length < 2)
    return <p className="px-2 text-[10px] text-zinc-500">{t("dashboard.uw.tide.notEnough")}</p>;
  const scale = Math.max(1, ...values.map(Math.abs));
  const x = (i: number) => (i / (values.length - 1)) * SPARK_W;
  const y = (v: number) => SPARK_H / 2 - (v / scale) * (SPARK_H / 2);
  const line = values.map((v, i) => `${i === 0 ? "M" : "L"}${x(i).toFixed(1)},${y(v).toFixed(1)}`).join(" ");
  const colour = (values[values.length - 1] as number) >= 0 ? "#22c55e" : "#ef4444";
  return (
    <svg
      viewBox={`0 0 ${SPARK_W} ${SPARK_H}`}
      className="h-12 w-full"
      preserveAspectRatio="none"
      data-testid="tide-spark"
      aria-hidden="true"
    >
      <line x1={0} x2={SPARK_W} y1={SPARK_H / 2} y2={SPARK_H / 2} stroke="#52525b" strokeDasharray="3 3" />
      <path d={`${line} L${SPARK_W},${SPARK_H / 2} L0,${SPARK_H / 2} Z`} fill={colour} fillOpacity={0.14} />
      <path d={line} fill="none" stroke={colour} strokeWidth={1.5} />
    </svg>
  );
}

export function MarketTideWidget({ poller = marketTidePoller }: { poller?: FeedPoller<MarketTideResult> }) {
  const t = useT();
  const feed = useFeed(poller);
  return (
    <FeedFrame
      testId="market-tide"
      icon={<Waves size={12} aria-hidden="true" />}
      label="dashboard.uw.tide.label"
      feed={feed}
      count={(r) => r.series.length}
      countText={(count) => t("dashboard.uw.ticks", { count })}
      empty="dashboard.uw.tide.empty"
    >
      {(result) => {
        const latest = result.latest;
        const net = latest?.netFlow ?? null;
        const peak = result.series.reduce<number | null>(
          (best, p) =>
            p.netFlow !== null && (best === null || Math.abs(p.netFlow) > Math.abs(best)) ? p.netFlow : best,
          null,
        );
        return (
          <div className="flex flex-col gap-1.5 p-2">
            <div className="flex items-baseline gap-2">
              <span className="text-[10px] text-zinc-500">{t("dashboard.uw.tide.now")}</span>
              <span
                className={`text-base font-semibold tabular-nums ${net !== null && net < 0 ? "text-rose-300" : "text-emerald-300"}`}
              >
                {net === null ? "—" : signedDollars(net)}
              </span>
              <span className="text-[10px] text-zinc-500">{latest ? clockText(latest.timestamp) : ""}</span>
              {net !== null ? (
                <span className="ml-auto rounded bg-zinc-800 px-1 text-[10px] text-zinc-300">
                  {t(net >= 0 ? "dashboard.uw.tide.netCall" : "dashboard.uw.tide.netPut")}
                </span>
              ) : null}
            </div>
            <TideSparkline series={result.series} />
            <div className="flex gap-3 text-[10px] text-zinc-400">
              <span>
                {t("dashboard.uw.tide.callPremium")}{" "}
                {latest?.netCallPremium == null ? "—" : compactDollars(latest.netCallPremium)}
              </span>
              <span>
                {t("dashboard.uw.tide.putPremium")}{" "}
                {latest?.netPutPremium == null ? "—" : compactDollars(latest.netPutPremium)}
              </span>
              <span>
                {t("dashboard.uw.tide.peak")} {peak === null ? "—" : signedDollars(peak)}
              </span>
            </div>
          </div>
        );
      }}
    </FeedFrame>
  );
}

export function DarkPoolPrintsWidget({ poller = darkPoolPoller }: { poller?: FeedPoller<DarkPoolResult> }) {
  const t = useT();
  const feed = useFeed(poller);
  return (
    <FeedFrame
      testId="dark-pool-prints"
      icon={<Layers size={12} aria-hidden="true" />}
      label="dashboard.uw.darkPool.label"
      feed={feed}
      count={(r) => r.rows.length}
      empty="dashboard.uw.darkPool.empty"
    >
      {(result) => (
        <table className="w-full">
          <thead>
            <tr>
              {(["ticker", "size", "price", "value", "venue", "time"] as const).map((c) => (
                <th key={c} className={HEAD}>
                  {t(`dashboard.uw.col.${c}`)}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {byDesc(result.rows, (r) => r.value ?? -1).map((row, i) => (
              <tr
                key={`${row.ticker}-${row.executedAt}-${i}`}
                className="border-t border-zinc-800/60"
                data-testid="flow-row"
              >
                <td className={`${CELL} font-semibold text-zinc-100`}>{row.ticker}</td>
                <td className={CELL}>{row.size === null ? "—" : compactCount(row.size)}</td>
                <td className={CELL}>{row.price === null ? "—" : `$${row.price.toFixed(2)}`}</td>
                <td className={CELL}>{row.value === null ? "—" : compactDollars(row.value)}</td>
                <td className={CELL} title={row.venue ? `${venueName(row.venue)} (${row.venue})` : undefined}>
                  {row.venue ? venueName(row.venue) : "—"}
                </td>
                <td className={CELL}>{clockText(row.executedAt)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </FeedFrame>
  );
}

export function OiChangeWidget({ poller = oiChangePoller }: { poller?: FeedPoller<OiChangeResult> }) {
  const t = useT();
  const feed = useFeed(poller);
  return (
    <FeedFrame
      testId="oi-change"
      icon={<BarChart3 size={12} aria-hidden="true" />}
      label="dashboard.uw.oi.label"
      feed={feed}
      count={(r) => r.rows.length}
      empty="dashboard.uw.oi.empty"
    >
      {(result) => (
        <table className="w-full">
          <thead>
            <tr>
              {(["ticker", "side", "strike", "oiDelta", "oiMultiple"] as const).map((c) => (
                <th key={c} className={HEAD}>
                  {t(`dashboard.uw.col.${c}`)}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {byDesc(result.rows, (r) => (r.oiChange === null ? -1 : Math.abs(r.oiChange))).map((row, i) => (
              <tr
                key={`${row.ticker}-${row.expiry}-${row.strike}-${i}`}
                className="border-t border-zinc-800/60"
                data-testid="flow-row"
              >
                <td
                  className={`${CELL} font-semibold text-zinc-100`}
                  title={
                    row.expiry
                      ? t("dashboard.uw.oi.tickerTip", { ticker: row.ticker, expiry: row.expiry })
                      : undefined
                  }
                >
                  {row.ticker}
                </td>
                <td className={CELL}>
                  <SideCell side={row.side} />
                </td>
                <td className={CELL}>{strikeText(row.strike)}</td>
                <td
                  className={`${CELL} ${row.oiChange !== null && row.oiChange > 0 ? "text-emerald-300" : row.oiChange !== null && row.oiChange < 0 ? "text-rose-300" : ""}`}
                >
                  {row.oiChange === null ? "—" : signedCount(row.oiChange)}
                </td>
                <td className={CELL}>{growthText(row.oiGrowthMultiple)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </FeedFrame>
  );
}
