// Below a crypto asset's header: total market cap, bitcoin dominance and the fear-and-greed
// reading, each when the sentiment read gave it.
import type { CryptoSentiment } from "../../dashboard/helpers";
import { sentimentWord } from "../../dashboard/sentiment";
import { classNames, formatCompactLarge } from "../../foundation/format";
import { useT } from "../../foundation/i18n";

function labelTone(label: string): string {
  const lower = label.toLowerCase();
  if (lower.includes("greed")) return "text-green-400";
  if (lower.includes("fear")) return "text-red-400";
  return "text-yellow-400";
}

export function MarketStrip({ sentiment }: { sentiment: CryptoSentiment | null }) {
  const t = useT();
  if (!sentiment) return null;
  const { totalMarketCap, btcDominance, fearGreedIndex } = sentiment;
  if (totalMarketCap === undefined && btcDominance === undefined && fearGreedIndex === undefined) return null;
  const word = fearGreedIndex === undefined ? null : sentimentWord(fearGreedIndex);
  return (
    <div data-testid="market-strip" className="flex gap-4 border-stone-800 border-b px-3 py-1 text-[11px]">
      {totalMarketCap !== undefined && (
        <span>
          <span className="text-stone-500">{t("asset.strip.marketCap")}</span>{" "}
          <span className="text-stone-200">${formatCompactLarge(totalMarketCap)}</span>
        </span>
      )}
      {btcDominance !== undefined && (
        <span>
          <span className="text-stone-500">{t("asset.strip.btcDominance")}</span>{" "}
          <span className="text-stone-200">{btcDominance.toFixed(1)}%</span>
        </span>
      )}
      {fearGreedIndex !== undefined && word !== null && (
        <span>
          <span className="text-stone-500">{t("asset.strip.fearGreed")}</span>{" "}
          <span className="text-stone-200">{fearGreedIndex}</span>{" "}
          <span className={classNames(labelTone(word))}>{t(`dashboard.sentiment.${word}`)}</span>
        </span>
      )}
    </div>
  );
}
