// A stock's analyst ratings and politician trades.
import { currencySymbol, formatNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { num, recordOf, text } from "./rules";
import { Badge, Figure, type SectionAsset, SectionCard } from "./ui";

const CONSENSUS = ["strongBuy", "buy", "hold", "sell", "strongSell"] as const;
const CONSENSUS_WORDS: Readonly<Record<string, (typeof CONSENSUS)[number]>> = {
  "strong buy": "strongBuy",
  strongbuy: "strongBuy",
  strong_buy: "strongBuy",
  buy: "buy",
  hold: "hold",
  sell: "sell",
  "strong sell": "strongSell",
  strongsell: "strongSell",
  strong_sell: "strongSell",
};
const BAR_COLORS = ["bg-green-500", "bg-green-400/70", "bg-stone-500", "bg-red-400/70", "bg-red-500"];

export function RatingsSection({ answer, asset }: { answer: unknown; asset: SectionAsset }) {
  const t = useT();
  const body = recordOf(answer);
  const ratings = recordOf(body.ratings);
  const target = recordOf(body.priceTarget);
  const counts = CONSENSUS.map((key) => Math.max(0, num(ratings[key]) ?? 0));
  const total = num(ratings.totalAnalysts) ?? counts.reduce((a, b) => a + b, 0);
  const word = text(body.consensus);
  const consensusKey = word ? CONSENSUS_WORDS[word.toLowerCase()] : undefined;
  const symbol = currencySymbol(asset.currency ?? "USD");
  const consensusTarget = num(target.consensus);
  return (
    <SectionCard
      testId="ratings-section"
      title={t("asset.ratings.title")}
      asset={asset}
      ai="analyst-consensus"
    >
      {!(total > 0) ? (
        <p className="text-stone-400">{t("asset.ratings.none")}</p>
      ) : (
        <div className="flex flex-col gap-2">
          <div className="flex items-center gap-2">
            {word && (
              <Badge tone="amber">{consensusKey ? t(`asset.ratings.consensus.${consensusKey}`) : word}</Badge>
            )}
            <span className="text-stone-400">
              {total === 1 ? t("asset.ratings.oneAnalyst") : t("asset.ratings.analysts", { count: total })}
            </span>
          </div>
          <div className="flex h-1.5 overflow-hidden rounded bg-stone-800">
            {counts.map((count, i) => (
              <div
                key={CONSENSUS[i]}
                className={BAR_COLORS[i]}
                style={{
                  width: `${
                    (count /
                      Math.max(
                        1,
                        counts.reduce((a, b) => a + b, 0),
                      )) *
                    100
                  }%`,
                }}
              />
            ))}
          </div>
          <dl className="grid grid-cols-5 gap-1 text-center text-[10px]">
            {CONSENSUS.map((key, i) => (
              <div key={key}>
                <dt className="text-stone-500">{t(`asset.ratings.consensus.${key}`)}</dt>
                <dd className="text-stone-200">{counts[i]}</dd>
              </div>
            ))}
          </dl>
          {consensusTarget !== null && consensusTarget > 0 && (
            <dl className="grid grid-cols-2 gap-x-4">
              {(
                [
                  ["targetHigh", target.high],
                  ["targetLow", target.low],
                  ["targetConsensus", target.consensus],
                  ["targetMedian", target.median],
                ] as const
              ).map(([key, value]) => {
                const n = num(value);
                return n !== null && n > 0 ? (
                  <Figure
                    key={key}
                    label={t(`asset.ratings.${key}`)}
                    value={`${symbol}${formatNumber(n, 2)}`}
                  />
                ) : null;
              })}
            </dl>
          )}
        </div>
      )}
    </SectionCard>
  );
}

const PARTY_COLORS: Readonly<Record<string, string>> = {
  D: "text-sky-300",
  R: "text-red-300",
  I: "text-violet-300",
};

export function PoliticianTradesSection({ trades }: { trades: readonly unknown[] }) {
  const t = useT();
  return (
    <SectionCard testId="politician-section" title={t("asset.politician.title")}>
      <table className="w-full">
        <thead>
          <tr className="text-left text-stone-400">
            <th className="font-normal">{t("asset.politician.official")}</th>
            <th className="font-normal">{t("asset.politician.type")}</th>
            <th className="font-normal">{t("asset.politician.amount")}</th>
            <th className="font-normal">{t("asset.politician.date")}</th>
          </tr>
        </thead>
        <tbody>
          {trades.slice(0, 10).map((value, index) => {
            const trade = recordOf(value);
            const party = text(trade.party)?.charAt(0).toUpperCase() ?? null;
            const type = text(trade.type) ?? text(trade.transactionType) ?? "--";
            const date = text(trade.date) ?? text(trade.transactionDate);
            const name = text(trade.politician) ?? text(trade.name) ?? text(trade.representative) ?? "--";
            return (
              <tr key={`${index}-${name}`} className="border-stone-800 border-t">
                <td className="py-0.5 text-stone-200">
                  {name}
                  {party && (
                    <span className={`ml-1 ${PARTY_COLORS[party] ?? "text-stone-400"}`}>({party})</span>
                  )}
                </td>
                <td className={/^purchase$/i.test(type) ? "text-green-300" : "text-red-300"}>{type}</td>
                <td className="text-stone-300">{text(trade.amount) ?? "--"}</td>
                <td className="text-stone-400">{date ? date.slice(0, 10) : "--"}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </SectionCard>
  );
}
