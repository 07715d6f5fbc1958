// "Zuvo AI Insights": streams the daily outlook at mount and on refresh, shows its indicator block
// above the growing summary and tags the summary with its mood.
import { Loader2, RefreshCw, Sparkles } from "lucide-react";
import { useEffect, useRef, useState, useSyncExternalStore } from "react";
import { formatTimeOfDay } from "../../foundation/format";
import { type TranslateFn, useT } from "../../foundation/i18n";
import { ErrorRetry } from "../../foundation/ui";
import { breadthSignal } from "../helpers";
import { streamMarketOutlook } from "../index";
import { finite, isRecord, type Json } from "../read";
import type { MarketBreadth } from "../types";
import { type Mood, moodOf, type VixBand, vixBand } from "./mood";
import { renderSummary } from "./renderSummary";
import { createOutlookSummary, type OutlookIndicators, type StartStream } from "./summaryStream";

const MOOD_TONE: Record<Mood, string> = {
  bullish: "border-emerald-700 text-emerald-300",
  bearish: "border-rose-700 text-rose-300",
  mixed: "border-yellow-700 text-yellow-300",
  neutral: "border-zinc-700 text-zinc-400",
};

const VIX_TONE: Record<VixBand, string> = {
  low: "text-emerald-400",
  normal: "text-zinc-300",
  elevated: "text-yellow-400",
  fear: "text-rose-400",
};

const VIX_LABEL = {
  low: "dashboard.aiSummary.vixLow",
  normal: "dashboard.aiSummary.vixNormal",
  elevated: "dashboard.aiSummary.vixElevated",
  fear: "dashboard.aiSummary.vixFear",
} as const;

const SIGNAL_LABEL: Readonly<Record<string, "bullish" | "bearish" | "neutral">> = {
  BULLISH: "bullish",
  BEARISH: "bearish",
  NEUTRAL: "neutral",
};

const fields = (value: unknown): Json => (isRecord(value) ? value : {});
const signed = (value: number, digits: number) => `${value >= 0 ? "+" : ""}${value.toFixed(digits)}`;
const upDown = (value: number) => (value >= 0 ? "text-emerald-400" : "text-rose-400");

function Cell({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div className="flex items-baseline gap-1.5">
      <span className="text-zinc-500">{label}</span>
      {children}
    </div>
  );
}

function sectorLine(t: TranslateFn, list: unknown): { leaders: string; laggards: string } | null {
  if (!Array.isArray(list)) return null;
  const sectors = list
    .map(fields)
    .flatMap((entry) => {
      const change = finite(entry.avgChange);
      return typeof entry.sector === "string" && change !== null ? [{ sector: entry.sector, change }] : [];
    })
    .sort((a, b) => b.change - a.change);
  if (sectors.length === 0) return null;
  const text = (entries: typeof sectors) =>
    entries.map((entry) => `${entry.sector} ${signed(entry.change, 1)}%`).join(", ");
  return {
    leaders: `${t("dashboard.aiSummary.leaders")}: ${text(sectors.slice(0, 3))}`,
    laggards: `${t("dashboard.aiSummary.laggards")}: ${text(sectors.slice(-3).reverse())}`,
  };
}

function IndicatorBlock({ indicators }: { indicators: OutlookIndicators }) {
  const t = useT();
  const vix = fields(indicators.vix);
  const dxy = fields(indicators.dxy);
  const yields = fields(indicators.treasuryYields);
  const breadth = fields(indicators.breadth);
  const vixLevel = finite(vix.level);
  const vixChange = finite(vix.changePercent);
  const dxyLevel = finite(dxy.level);
  const dxyChange = finite(dxy.changePercent);
  const spread = finite(yields.spread2Y10Y);
  const inverted = yields.isInverted === true;
  const hasBreadth = Object.keys(breadth).length > 0;
  const ad = hasBreadth ? breadthSignal(breadth as MarketBreadth) : null;
  const signalKey = ad?.signal === undefined ? undefined : SIGNAL_LABEL[ad.signal];
  const above50 = finite(breadth.percentAbove50dma);
  const above200 = finite(breadth.percentAbove200dma);
  const sectors = sectorLine(t, indicators.sectorPerformance);
  return (
    <div
      className="grid shrink-0 grid-cols-2 gap-x-3 gap-y-0.5 border-b border-zinc-800 px-2 py-1.5 text-[11px] tabular-nums"
      data-testid="ai-summary-indicators"
    >
      {vixLevel !== null ? (
        <Cell label="VIX">
          <span className={VIX_TONE[vixBand(vixLevel)]}>{vixLevel.toFixed(1)}</span>
          {vixChange !== null ? (
            <span className={upDown(vixChange)}>{`${signed(vixChange, 1)}%`}</span>
          ) : null}
          <span className="text-zinc-500">{t(VIX_LABEL[vixBand(vixLevel)])}</span>
        </Cell>
      ) : null}
      {dxyLevel !== null ? (
        <Cell label="DXY">
          <span className="text-zinc-200">{dxyLevel.toFixed(2)}</span>
          {dxyChange !== null ? (
            <span className={upDown(dxyChange)}>{`${signed(dxyChange, 1)}%`}</span>
          ) : null}
        </Cell>
      ) : null}
      {spread !== null ? (
        <Cell label="10Y-2Y">
          <span className={inverted ? "text-rose-400" : "text-zinc-200"}>
            {`${Math.round(spread * 100)} bps`}
            {inverted ? ` ${t("dashboard.aiSummary.inverted")}` : ""}
          </span>
        </Cell>
      ) : null}
      {ad ? (
        <Cell label="A/D">
          {ad.ratio === null ? (
            <span title={t("dashboard.aiSummary.noDecliners")}>—</span>
          ) : (
            <span
              className={
                ad.ratio > 1 ? "text-emerald-400" : ad.ratio < 0.5 ? "text-rose-400" : "text-zinc-200"
              }
            >
              {ad.ratio.toFixed(2)}
            </span>
          )}
          {ad.signal !== undefined ? (
            <span
              className={
                ad.signal === "BULLISH"
                  ? "text-emerald-400"
                  : ad.signal === "BEARISH"
                    ? "text-rose-400"
                    : "text-yellow-400"
              }
            >
              {signalKey ? t(`dashboard.aiSummary.${signalKey}`) : ad.signal}
            </span>
          ) : null}
        </Cell>
      ) : null}
      {hasBreadth ? (
        <div className="col-span-2 text-zinc-400">
          {above50 !== null ? `>50d: ${above50.toFixed(0)}% ` : ""}
          {above200 !== null ? `>200d: ${above200.toFixed(0)}% ` : ""}
          {finite(breadth.advancers) !== null && finite(breadth.decliners) !== null
            ? `${breadth.advancers}A / ${breadth.decliners}D`
            : ""}
        </div>
      ) : null}
      {sectors ? (
        <>
          <div className="col-span-2 truncate text-emerald-400/90">{sectors.leaders}</div>
          <div className="col-span-2 truncate text-rose-400/90">{sectors.laggards}</div>
        </>
      ) : null}
    </div>
  );
}

export function AiSummaryWidget({ stream = streamMarketOutlook }: { stream?: StartStream }) {
  const t = useT();
  const [summary] = useState(() => createOutlookSummary(stream));
  const state = useSyncExternalStore(summary.subscribe, summary.getState);
  const textArea = useRef<HTMLDivElement>(null);

  useEffect(() => {
    summary.start();
    return () => summary.dispose();
  }, [summary]);

  useEffect(() => {
    if (!state.text) return;
    const frame = requestAnimationFrame(() => {
      const element = textArea.current;
      if (element) element.scrollTop = element.scrollHeight;
    });
    return () => cancelAnimationFrame(frame);
  }, [state.text]);

  const streaming = state.status === "streaming";
  const aiText = state.summarySource !== "data_only";
  const mood = state.text && aiText && state.status !== "idle" ? moodOf(state.text) : null;

  return (
    <div className="flex h-full flex-col text-xs text-zinc-300" data-testid="ai-summary">
      <div className="flex shrink-0 items-center gap-2 border-b border-zinc-800 px-2 py-1">
        <Sparkles size={12} className="text-violet-400" aria-hidden="true" />
        <span className="font-semibold text-zinc-200">{t("dashboard.aiSummary.title")}</span>
        {mood ? (
          <span
            data-testid="ai-summary-mood"
            className={`rounded border px-1 text-[10px] ${MOOD_TONE[mood]}`}
          >
            {t(`dashboard.aiSummary.${mood}`)}
          </span>
        ) : null}
        <span className="ml-auto text-[10px] text-zinc-500 tabular-nums">
          {state.generatedAt ? formatTimeOfDay(state.generatedAt) : null}
        </span>
        <button
          type="button"
          title={t("dashboard.aiSummary.refresh")}
          aria-label={t("dashboard.aiSummary.refresh")}
          disabled={streaming}
          onClick={() => summary.start()}
          className="rounded p-0.5 text-zinc-400 hover:bg-zinc-800 disabled:opacity-50"
        >
          <RefreshCw size={12} className={streaming ? "animate-spin" : ""} aria-hidden="true" />
        </button>
      </div>
      {state.indicators ? <IndicatorBlock indicators={state.indicators} /> : null}
      <div
        ref={textArea}
        className="min-h-0 flex-1 space-y-1 overflow-y-auto px-2 py-1.5 leading-relaxed"
        data-testid="ai-summary-text"
      >
        {state.status === "error" ? (
          <ErrorRetry onRetry={() => summary.start()} />
        ) : streaming && !state.text ? (
          <p className="flex items-center gap-2 text-zinc-500">
            <Loader2 size={12} className="animate-spin" aria-hidden="true" />
            {t("dashboard.aiSummary.analyzing")}
          </p>
        ) : (
          <>
            {renderSummary(state.text)}
            {streaming ? (
              <span
                className="inline-block h-3 w-1.5 animate-pulse bg-zinc-400"
                data-testid="ai-summary-cursor"
              />
            ) : null}
            {state.status === "done" && state.text && aiText ? (
              <p className="pt-1 text-[10px] text-zinc-500" data-testid="ai-summary-powered">
                {t("dashboard.aiSummary.poweredBy")}
              </p>
            ) : null}
          </>
        )}
      </div>
    </div>
  );
}
