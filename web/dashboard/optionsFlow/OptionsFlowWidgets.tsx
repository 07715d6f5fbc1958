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

interface Cell {
  text: ReactNode;
  className?: string;
  title?: string | undefined;
}

type ColumnKey =
  | "ticker"
  | "side"
  | "strike"
  | "expiry"
  | "premium"
  | "type"
  | "size"
  | "price"
  | "value"
  | "venue"
  | "time"
  | "oiDelta"
  | "oiMultiple";

function FlowTable<R>(props: {
  columns: readonly ColumnKey[];
  rows: readonly R[];
  cells: (row: R) => Cell[];
  onRowClick?: (row: R) => void;
}) {
  const t = useT();
  const { onRowClick } = props;
  return (
    <table className="w-full">
      <thead>
        <tr>
          {props.columns.map((c) => (
            <th key={c} className="px-2 py-0.5 text-left font-normal text-zinc-500">
              {t(`dashboard.uw.col.${c}`)}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {props.rows.map((row, i) => (
          <tr
            // Feeds repeat tickers and times; the position is the only stable identity of a row.
            // biome-ignore lint/suspicious/noArrayIndexKey: see above.
            key={i}
            data-testid="flow-row"
            className={`border-t border-zinc-800/60 ${onRowClick ? "cursor-pointer hover:bg-zinc-800/40" : ""}`}
            onClick={onRowClick ? () => onRowClick(row) : undefined}
          >
            {props.cells(row).map((cell, j) => (
              <td
                key={props.columns[j]}
                className={`px-2 py-0.5 tabular-nums ${cell.className ?? ""}`}
                title={cell.title}
              >
                {cell.text}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

const TICKER = "font-semibold text-zinc-100";
const dash = <T,>(value: T | null, write: (v: T) => string) => (value === null ? "—" : write(value));

export function UnusualOptionsWidget({
  poller = marketFlowPoller,
}: {
  poller?: FeedPoller<MarketFlowResult>;
}) {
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
        <FlowTable
          columns={["ticker", "side", "strike", "expiry", "premium", "type"]}
          rows={byDesc(result.rows, (r) => r.premium ?? -1)}
          onRowClick={(row) =>
            analytics.emit("optionsflow", "row_opened", {
              side: row.side,
              ...(row.tags[0] ? { tag: row.tags[0] } : {}),
            })
          }
          cells={(row) => [
            { text: row.ticker, className: TICKER },
            { text: <SideCell side={row.side} /> },
            { text: strikeText(row.strike) },
            { text: row.expiry ? expiryText(row.expiry, locale) : "—" },
            { text: dash(row.premium, compactDollars) },
            {
              text: row.tags.length > 0 ? row.tags.map((tag) => tag.toUpperCase()).join(" ") : "—",
              title: row.rule || undefined,
            },
          ]}
        />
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
        <FlowTable
          columns={["ticker", "size", "price", "value", "venue", "time"]}
          rows={byDesc(result.rows, (r) => r.value ?? -1)}
          cells={(row) => [
            { text: row.ticker, className: TICKER },
            { text: dash(row.size, compactCount) },
            { text: dash(row.price, (p) => `$${p.toFixed(2)}`) },
            { text: dash(row.value, compactDollars) },
            {
              text: row.venue ? venueName(row.venue) : "—",
              title: row.venue ? `${venueName(row.venue)} (${row.venue})` : undefined,
            },
            { text: clockText(row.executedAt) },
          ]}
        />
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
        <FlowTable
          columns={["ticker", "side", "strike", "oiDelta", "oiMultiple"]}
          rows={byDesc(result.rows, (r) => (r.oiChange === null ? -1 : Math.abs(r.oiChange)))}
          cells={(row) => [
            {
              text: row.ticker,
              className: TICKER,
              title: row.expiry
                ? t("dashboard.uw.oi.tickerTip", { ticker: row.ticker, expiry: row.expiry })
                : undefined,
            },
            { text: <SideCell side={row.side} /> },
            { text: strikeText(row.strike) },
            {
              text: dash(row.oiChange, signedCount),
              className:
                (row.oiChange ?? 0) > 0 ? "text-emerald-300" : (row.oiChange ?? 0) < 0 ? "text-rose-300" : "",
            },
            { text: growthText(row.oiGrowthMultiple) },
          ]}
        />
      )}
    </FeedFrame>
  );
}
