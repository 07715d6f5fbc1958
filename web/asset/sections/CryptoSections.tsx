// A crypto asset's market summary, market data, order book and recent trades.

import type { CryptoSentiment } from "../../dashboard/helpers";
import {
  formatCompact,
  formatCompactLarge,
  formatNumber,
  formatSignedNumber,
  intlLocaleTag,
  toEpochMs,
} from "../../foundation/format";
import { getLocale, useT } from "../../foundation/i18n";
import { type Column, DataTable } from "./DataTable";
import { isRecord, listOf, num, recordOf, text } from "./rules";
import { Figure, type SectionAsset, SectionCard } from "./ui";

const SENTIMENT_WORDS = ["extremeFear", "fear", "neutral", "greed", "extremeGreed"] as const;

/** The colour and word of a fear-and-greed reading by its band. */
export function fearGreedBand(index: number): { color: string; word: (typeof SENTIMENT_WORDS)[number] } {
  if (index <= 25) return { color: "text-red-400", word: "extremeFear" };
  if (index <= 45) return { color: "text-red-300/70", word: "fear" };
  if (index <= 55) return { color: "text-stone-400", word: "neutral" };
  if (index <= 75) return { color: "text-green-300/70", word: "greed" };
  return { color: "text-green-400", word: "extremeGreed" };
}

export function MarketSummarySection({ sentiment }: { sentiment: CryptoSentiment | null }) {
  const t = useT();
  const cap = sentiment?.totalMarketCap ?? null;
  const dominance = sentiment?.btcDominance ?? null;
  const index = sentiment?.fearGreedIndex ?? null;
  if (cap === null && dominance === null && index === null) return null;
  const band = index === null ? null : fearGreedBand(index);
  return (
    <SectionCard testId="market-summary-section" title={t("asset.crypto.summary")}>
      <dl className="flex flex-wrap gap-4">
        {cap !== null && <Figure label={t("asset.crypto.mcap")} value={`$${formatCompactLarge(cap)}`} />}
        {dominance !== null && (
          <Figure label={t("asset.crypto.btc")} value={`${formatNumber(dominance, 1)}%`} />
        )}
        {index !== null && band && (
          <Figure
            label={t("asset.crypto.fearGreed")}
            value={
              <span className={band.color}>
                {index} {t(`dashboard.sentiment.${band.word}`)}
              </span>
            }
          />
        )}
      </dl>
    </SectionCard>
  );
}

const chip = (label: string, value: number | null) => (
  <span
    key={label}
    className={`rounded px-1.5 py-0.5 text-[10px] ${value === null ? "text-stone-500" : value >= 0 ? "bg-green-500/10 text-green-300" : "bg-red-500/10 text-red-300"}`}
  >
    {label} {value === null ? "--" : `${formatSignedNumber(value, 2)}%`}
  </span>
);

export function MarketDataSection({ data, asset }: { data: unknown; asset: SectionAsset }) {
  const t = useT();
  const d = recordOf(data);
  const dollars = (value: unknown) => {
    const n = num(value);
    return n === null ? "--" : `$${formatCompactLarge(n)}`;
  };
  const extreme = (label: string, price: unknown, change: unknown, date: unknown) => {
    const n = num(price);
    const pct = num(change);
    return (
      <Figure
        label={label}
        value={`${n === null ? "--" : `$${formatNumber(n, n < 1 ? 4 : 2)}`} ${pct === null ? "" : `(${formatSignedNumber(pct, 1)}%)`} ${text(date)?.slice(0, 10) ?? ""}`}
      />
    );
  };
  return (
    <SectionCard
      testId="market-data-section"
      title={t("asset.crypto.marketData")}
      subtitle="CoinGecko"
      asset={asset}
      ai="crypto-market"
    >
      <div className="mb-2 flex gap-1">
        {chip("24h", num(d.priceChangePercentage24h))}
        {chip("7d", num(d.priceChangePercentage7d))}
        {chip("30d", num(d.priceChangePercentage30d))}
      </div>
      <dl className="grid grid-cols-2 gap-x-4 gap-y-0.5">
        <Figure label={t("asset.crypto.rank")} value={num(d.rank) === null ? "--" : `#${num(d.rank)}`} />
        <Figure label={t("asset.crypto.marketCap")} value={dollars(d.marketCap)} />
        <Figure label={t("asset.crypto.fdv")} value={dollars(d.fullyDilutedValuation)} />
        <Figure label={t("asset.crypto.volume24h")} value={dollars(d.totalVolume)} />
        <Figure label={t("asset.crypto.circulating")} value={formatCompactLarge(num(d.circulatingSupply))} />
        <Figure label={t("asset.crypto.totalSupply")} value={formatCompactLarge(num(d.totalSupply))} />
        <Figure label={t("asset.crypto.maxSupply")} value={formatCompactLarge(num(d.maxSupply))} />
      </dl>
      <dl className="mt-1">
        {extreme(t("asset.crypto.ath"), d.ath, d.athChangePercentage, d.athDate)}
        {extreme(t("asset.crypto.atl"), d.atl, d.atlChangePercentage, d.atlDate)}
      </dl>
    </SectionCard>
  );
}

interface Level {
  price: number;
  size: number;
}
const levelsOf = (value: unknown): Level[] =>
  listOf(value).flatMap((entry) => {
    const [price, size] = Array.isArray(entry)
      ? entry.map(Number)
      : [num(recordOf(entry).price), num(recordOf(entry).size)];
    return typeof price === "number" &&
      Number.isFinite(price) &&
      typeof size === "number" &&
      Number.isFinite(size)
      ? [{ price, size }]
      : [];
  });
const small = (value: number) => formatNumber(value, Math.abs(value) < 1 ? 4 : 2);
const BOOK_ROWS = 12;

/** A trade's time of day on the 24-hour clock with seconds. */
function clock(value: number | string): string {
  const ms = toEpochMs(value);
  if (ms === null) return "--";
  return new Intl.DateTimeFormat(intlLocaleTag(getLocale()), {
    hour: "2-digit",
    minute: "2-digit",
    second: "2-digit",
    hourCycle: "h23",
  }).format(ms);
}

export function OrderBookSection({ book, asset }: { book: unknown; asset: SectionAsset }) {
  const t = useT();
  const b = recordOf(book);
  const bids = levelsOf(b.bids).slice(0, BOOK_ROWS);
  const asks = levelsOf(b.asks).slice(0, BOOK_ROWS);
  const total = (levels: Level[]) => levels.reduce((sum, l) => sum + l.size, 0);
  const largest = Math.max(total(bids), total(asks), Number.MIN_VALUE);
  const side = (levels: Level[], color: string, testId: string) => {
    let running = 0;
    return (
      <ul data-testid={testId} className="flex flex-col">
        {levels.map((level) => {
          running += level.size;
          return (
            <li key={level.price} className="relative flex justify-between px-1 tabular-nums">
              <span
                className={`absolute inset-y-0 left-0 ${color}`}
                style={{ width: `${(running / largest) * 100}%` }}
              />
              <span className="relative text-stone-200">{small(level.price)}</span>
              <span className="relative text-stone-400">{small(level.size)}</span>
            </li>
          );
        })}
      </ul>
    );
  };
  const spread = num(b.spread);
  const spreadPercent = num(b.spreadPercent);
  return (
    <SectionCard
      testId="order-book-section"
      title={t("asset.crypto.orderBook")}
      subtitle="Binance L2"
      asset={asset}
      ai="order-flow"
    >
      <p className="mb-1 text-stone-400">
        {t("asset.crypto.spread")} {spread === null ? "--" : small(spread)}{" "}
        {spreadPercent === null ? "" : `(${spreadPercent.toFixed(3)}%)`}
      </p>
      <div className="grid grid-cols-2 gap-2">
        {side(bids, "bg-green-500/10", "order-book-bids")}
        {side(asks, "bg-red-500/10", "order-book-asks")}
      </div>
    </SectionCard>
  );
}

interface Trade {
  key: string;
  time: number | string | null;
  price: number | null;
  amount: number | null;
  buy: boolean;
}

export function RecentTradesSection({ trades, asset }: { trades: readonly unknown[]; asset: SectionAsset }) {
  const t = useT();
  const rows: Trade[] = trades
    .filter(isRecord)
    .slice(0, 15)
    .map((trade, index) => ({
      key: String(trade.id ?? index),
      time: num(trade.time) ?? text(trade.time) ?? text(trade.timestamp),
      price: num(trade.price) ?? num(Number(trade.price)),
      amount: num(trade.qty) ?? num(trade.amount) ?? num(trade.size),
      buy: trade.isBuyerMaker !== true,
    }));
  const columns: Column<Trade>[] = [
    {
      label: t("asset.crypto.time"),
      tone: "text-stone-400",
      cell: (r) => (r.time === null ? "--" : clock(r.time)),
    },
    {
      label: t("asset.crypto.price"),
      align: "right",
      tone: "text-stone-200",
      cell: (r) => (r.price === null ? "--" : small(r.price)),
    },
    {
      label: t("asset.crypto.amount"),
      align: "right",
      cell: (r) =>
        r.amount === null
          ? "--"
          : Math.abs(r.amount) < 1
            ? formatNumber(r.amount, 4)
            : formatCompact(r.amount),
    },
    {
      label: t("asset.crypto.side"),
      align: "right",
      tone: (r) => (r.buy ? "text-green-300" : "text-red-300"),
      cell: (r) => t(r.buy ? "asset.crypto.buy" : "asset.crypto.sell"),
    },
  ];
  return (
    <SectionCard
      testId="recent-trades-section"
      title={t("asset.crypto.trades")}
      subtitle="Binance"
      asset={asset}
      ai="order-flow"
    >
      <DataTable columns={columns} rows={rows} rowKey={(r) => r.key} />
    </SectionCard>
  );
}
