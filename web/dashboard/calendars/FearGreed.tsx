// The crypto fear-and-greed gauge with BTC dominance and the total market capitalisation.
import { formatCompactLarge } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import type { FearGreed } from "../helpers";
import { dashboardApi } from "../index";
import { type SentimentWord, sentimentWord } from "../sentiment";
import { Failure, RefreshButton, Spinner } from "./CalendarParts";
import { useLoaded } from "./useLoaded";

const WORD_COLORS: Readonly<Record<SentimentWord, string>> = {
  extremeFear: "#f7525f",
  fear: "#ff9800",
  neutral: "#f1fa8c",
  greed: "#22ab94",
  extremeGreed: "#00c853",
};

const GRADIENT = `linear-gradient(to right, ${Object.values(WORD_COLORS).join(", ")})`;

/** Where the marker sits on the bar, in percent, kept off the very ends. */
export const markerPercent = (value: number) => Math.min(98, Math.max(2, value));

export function CryptoFearGreed({ load = dashboardApi.fetchFearGreed }: { load?: () => Promise<FearGreed> }) {
  const t = useT();
  const { data, loading, failed, reload } = useLoaded(load);
  const body = () => {
    if (data === null) {
      if (failed && !loading) return <Failure text={t("dashboard.fearGreed.loadFailed")} onRetry={reload} />;
      return <Spinner />;
    }
    const value = data.fearGreedIndex;
    const dominance =
      typeof data.btcDominance === "number" && Number.isFinite(data.btcDominance) ? data.btcDominance : null;
    const cap =
      typeof data.totalMarketCap === "number" && Number.isFinite(data.totalMarketCap)
        ? data.totalMarketCap
        : null;
    const word = value === null ? null : sentimentWord(value);
    return (
      <div className="px-3">
        {value === null || word === null ? (
          <div className="py-2 text-center text-zinc-500">{t("dashboard.fearGreed.unavailable")}</div>
        ) : (
          <>
            <div className="flex items-baseline gap-2">
              <span
                className="font-mono text-3xl"
                style={{ color: WORD_COLORS[word] }}
                data-testid="fear-greed-value"
              >
                {Math.round(value)}
              </span>
              <span style={{ color: WORD_COLORS[word] }}>{t(`dashboard.sentiment.${word}`)}</span>
            </div>
            <div className="relative mt-1 h-2 rounded-full" style={{ background: GRADIENT }}>
              <span
                className="absolute -top-0.5 h-3 w-1 -translate-x-1/2 rounded bg-white"
                style={{ left: `${markerPercent(value)}%` }}
                data-testid="fear-greed-marker"
              />
            </div>
            <div className="mt-0.5 flex justify-between text-[9px] text-zinc-500">
              <span>{t("dashboard.sentiment.fear")}</span>
              <span>{t("dashboard.sentiment.greed")}</span>
            </div>
          </>
        )}
        {dominance !== null ? (
          <div className="mt-1 flex justify-between text-[11px]">
            <span className="text-zinc-500">{t("dashboard.fearGreed.btcDominance")}</span>
            <span className="font-mono text-zinc-200">{`${dominance.toFixed(1)}%`}</span>
          </div>
        ) : null}
        {cap !== null ? (
          <div className="flex justify-between text-[11px]">
            <span className="text-zinc-500">{t("dashboard.fearGreed.totalMarketCap")}</span>
            <span className="font-mono text-zinc-200">{`$${formatCompactLarge(cap)}`}</span>
          </div>
        ) : null}
      </div>
    );
  };
  return (
    <div className="flex h-full flex-col text-xs" data-testid="crypto-fear-greed">
      <div className="flex items-center justify-between px-2 pt-1 text-[10px] text-zinc-500">
        <span>{t("dashboard.widget.crypto-fear-greed")}</span>
        <RefreshButton onClick={reload} spinning={loading} />
      </div>
      {body()}
    </div>
  );
}
