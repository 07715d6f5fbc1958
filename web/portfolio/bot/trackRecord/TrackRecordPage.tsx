// The public track-record page of the web build: the bots' results, equity curves against the
// benchmark and recent trades with the committee's opinions. It needs no sign-in.
import { useEffect, useId, useState } from "react";
import { formatDecimal, isShowable } from "../../../foundation/format";
import { getLocale, useT } from "../../../foundation/i18n";
import { CommitteeBox, VERDICT_CLASSES, verdictLabel, verdictTone } from "../panel/Committee";
import { CURVE_HEIGHT, CURVE_WIDTH, type CurvePoint, equityPaths } from "./equityPath";
import {
  loadTrackRecord,
  type TrackRecordPortfolio,
  type TrackRecordState,
  type TrackRecordTrade,
} from "./load";

/** A fraction as a percent with one decimal and a "+" from 0 up. */
function signedPercent(fraction: number | null | undefined): string {
  if (!isShowable(fraction)) return "—";
  const value = fraction * 100;
  return `${value >= 0 ? "+" : ""}${formatDecimal(value, getLocale(), 1)}%`;
}

const returnClass = (fraction: number | null | undefined) =>
  isShowable(fraction) && fraction < 0 ? "text-rose-400" : "text-emerald-400";

function EquityCurve({ curve }: { curve: readonly CurvePoint[] | undefined }) {
  const t = useT();
  const gradient = useId();
  const paths = equityPaths(curve);
  if (!paths)
    return <p className="py-8 text-center text-xs text-zinc-500">{t("trackRecord.notEnoughHistory")}</p>;
  return (
    <svg
      role="img"
      aria-label={t("trackRecord.equityCurve")}
      viewBox={`0 0 ${CURVE_WIDTH} ${CURVE_HEIGHT}`}
      preserveAspectRatio="none"
      className="h-24 w-full"
      data-testid="equity-curve"
    >
      <defs>
        <linearGradient id={gradient} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0%" stopColor={paths.color} stopOpacity={0.25} />
          <stop offset="100%" stopColor={paths.color} stopOpacity={0} />
        </linearGradient>
      </defs>
      <path d={paths.area} fill={`url(#${gradient})`} stroke="none" />
      <path d={paths.line} fill="none" stroke={paths.color} strokeWidth={1.5} data-testid="equity-line" />
      {paths.benchmark.map((d) => (
        <path
          key={d}
          d={d}
          fill="none"
          stroke="#737373"
          strokeWidth={1}
          strokeDasharray="4 3"
          data-testid="benchmark-line"
        />
      ))}
    </svg>
  );
}

const shortDate = new Intl.DateTimeFormat(undefined, { month: "short", day: "numeric" });

function TradeRow({ trade }: { trade: TrackRecordTrade }) {
  const t = useT();
  const [open, setOpen] = useState(false);
  const opened = Date.parse(trade.openedAt);
  const pnl = trade.realizedPnl;
  const committee = trade.committee && typeof trade.committee === "object" ? trade.committee : null;
  return (
    <li data-testid="track-trade" className="border-b border-zinc-800/70">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen((v) => !v)}
        className="flex w-full items-center gap-2 py-1.5 text-left text-xs"
      >
        <span
          className={`font-mono font-semibold ${trade.side === "BUY" ? "text-emerald-400" : "text-rose-400"}`}
        >
          {trade.side}
        </span>
        <span className="font-mono text-zinc-100">{trade.ticker}</span>
        {isShowable(trade.conviction) ? (
          <span className="text-zinc-500">{t("trackRecord.conviction", { n: trade.conviction })}</span>
        ) : null}
        {committee ? (
          <span
            className={`rounded px-1.5 py-0.5 font-mono text-[10px] ${VERDICT_CLASSES[verdictTone(committee.verdict)]}`}
          >
            ⚖ {verdictLabel(t, committee.verdict, true)}
          </span>
        ) : null}
        <span className="ml-auto text-zinc-500">
          {Number.isFinite(opened) ? shortDate.format(opened) : ""}
        </span>
        {isShowable(pnl) ? (
          <span className={`font-mono ${pnl >= 0 ? "text-emerald-400" : "text-rose-400"}`}>
            {pnl >= 0 ? "+" : ""}
            {formatDecimal(pnl, getLocale(), 2)}
          </span>
        ) : null}
        <span aria-hidden="true" className="text-zinc-500">
          {open ? "▾" : "▸"}
        </span>
      </button>
      {open ? (
        <div className="flex flex-col gap-2 pb-2 text-xs">
          {trade.thesis ? <p className="whitespace-pre-wrap text-zinc-300">{trade.thesis}</p> : null}
          {committee ? <CommitteeBox committee={committee} showVerdict={false} /> : null}
        </div>
      ) : null}
    </li>
  );
}

function PortfolioSection({ portfolio }: { portfolio: TrackRecordPortfolio }) {
  const t = useT();
  const m = portfolio.metrics ?? {};
  const nav = portfolio.navUsd;
  return (
    <section
      data-testid="track-portfolio"
      className="flex flex-col gap-3 rounded-lg border border-zinc-800 bg-zinc-900/40 p-4"
    >
      <header className="flex flex-wrap items-baseline gap-3">
        <h2 className="text-lg font-semibold">
          {portfolio.kind === "CRYPTO" ? t("trackRecord.crypto") : t("trackRecord.stocks")}
        </h2>
        <span className="font-mono text-zinc-100">
          {isShowable(nav)
            ? new Intl.NumberFormat("en-US", {
                style: "currency",
                currency: "USD",
                maximumFractionDigits: 0,
              }).format(nav)
            : "—"}
        </span>
        <span data-testid="track-total" className={`font-mono ${returnClass(portfolio.totalReturnPct)}`}>
          {signedPercent(portfolio.totalReturnPct)}
        </span>
        <span className="text-xs text-zinc-400">
          {t("trackRecord.ytd", { value: signedPercent(portfolio.ytdReturnPct) })}
        </span>
      </header>
      <div className="rounded border border-zinc-800 p-2">
        <EquityCurve curve={portfolio.equityCurve} />
        <p className="mt-1 flex flex-wrap gap-3 text-[11px] text-zinc-400">
          <span>
            {t("trackRecord.sharpe")} {isShowable(m.sharpe30d) ? m.sharpe30d.toFixed(2) : "—"}
          </span>
          <span>
            {t("trackRecord.maxDrawdown")}{" "}
            {isShowable(m.maxDrawdownPct) ? `${formatDecimal(m.maxDrawdownPct * 100, getLocale(), 1)}%` : "—"}
          </span>
          <span>
            {t("trackRecord.winRate")}{" "}
            {isShowable(m.winRate) ? `${formatDecimal(m.winRate * 100, getLocale(), 0)}%` : "—"}
          </span>
          <span>
            {t("trackRecord.trades")} {isShowable(m.totalTrades) ? m.totalTrades : "—"}
          </span>
          <span className="ml-auto">{t("trackRecord.benchmarkDashed")}</span>
        </p>
      </div>
      <ul className="flex flex-col">
        {(Array.isArray(portfolio.recentTrades) ? portfolio.recentTrades : []).map((trade, index) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: published trades carry no id.
          <TradeRow key={index} trade={trade} />
        ))}
      </ul>
    </section>
  );
}

const updatedFormat = new Intl.DateTimeFormat(undefined, { dateStyle: "medium", timeStyle: "short" });

export function TrackRecordPage({ load = loadTrackRecord }: { load?: () => Promise<TrackRecordState> }) {
  const t = useT();
  const [state, setState] = useState<TrackRecordState>({ phase: "loading" });
  useEffect(() => {
    let live = true;
    void load().then((next) => {
      if (live) setState(next);
    });
    return () => {
      live = false;
    };
  }, [load]);
  const generated =
    state.phase === "ready" && state.record.generatedAt ? Date.parse(state.record.generatedAt) : Number.NaN;
  return (
    <main data-testid="track-record" className="h-full overflow-y-auto bg-[#09090b] text-zinc-100">
      <div className="mx-auto flex max-w-[768px] flex-col gap-6 px-4 py-10">
        <header className="flex flex-col gap-2">
          <div className="flex items-center gap-2">
            <h1 className="text-2xl font-semibold">{t("trackRecord.title")}</h1>
            <span className="rounded bg-sky-500/15 px-2 py-0.5 text-xs text-sky-300">
              {t("trackRecord.paper")}
            </span>
          </div>
          <p className="text-sm text-zinc-400">{t("trackRecord.intro")}</p>
        </header>
        {state.phase === "loading" ? (
          <p className="text-sm text-zinc-400">{t("trackRecord.loading")}</p>
        ) : null}
        {state.phase === "dark" ? (
          <div data-testid="track-record-dark" className="flex flex-col gap-1 text-sm">
            <p className="text-zinc-200">{t("trackRecord.darkTitle")}</p>
            <p className="text-zinc-500">{t("trackRecord.darkBody")}</p>
          </div>
        ) : null}
        {state.phase === "error" ? <p className="text-sm text-rose-400">{t("trackRecord.error")}</p> : null}
        {state.phase === "ready" ? (
          <>
            {(Array.isArray(state.record.portfolios) ? state.record.portfolios : []).map(
              (portfolio, index) => (
                // biome-ignore lint/suspicious/noArrayIndexKey: published portfolios carry no id.
                <PortfolioSection key={index} portfolio={portfolio} />
              ),
            )}
            <footer className="flex flex-col gap-1 text-xs text-zinc-500">
              {state.record.disclaimer ? (
                <p className="whitespace-pre-wrap">{state.record.disclaimer}</p>
              ) : null}
              {Number.isFinite(generated) ? (
                <p>{t("trackRecord.updated", { time: updatedFormat.format(generated) })}</p>
              ) : null}
            </footer>
          </>
        ) : null}
      </div>
    </main>
  );
}
