// The top of an asset tab: identity, price and change, session chip, quote provenance, 52-week
// range and the watchlist star. The places of the AI chip, the dashboard pin and the price alert
// are kept in the action row for the features that bring them.
import { listingDescriptor, normalizeListingSymbol } from "../../dashboard/listing";
import { marketShortName } from "../../dashboard/marketConfig";
import {
  changeColorClass,
  classNames,
  formatCompact,
  formatCurrency,
  formatNumber,
  formatPercent,
  formatSignedNumber,
  pricePrecision,
} from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { analysisLauncher } from "../ai";
import { AiChip } from "../ai/AiChip";
import type { AssetRef, AssetType, QuoteSnapshot } from "../types";
import { priceCurrency, sessionChip, showsChange, weekRangePosition } from "./headerRules";
import { PinChartButton } from "./PinChartButton";
import { QuoteProvenance } from "./QuoteProvenance";
import { WatchlistStar } from "./WatchlistStar";

export interface AssetHeaderProps {
  asset: AssetRef;
  quote: QuoteSnapshot | null;
  loading: boolean;
  stockMarketStatus: string | null;
}

export function formatQuotePrice(quote: QuoteSnapshot, type: AssetType): string {
  const currency = priceCurrency(quote, type);
  const digits = pricePrecision(type, quote.price, quote.currency);
  return currency ? formatCurrency(quote.price, currency, digits) : formatNumber(quote.price, digits);
}

function SessionBadge({ status }: { status: string }) {
  const t = useT();
  const chip = sessionChip(status);
  const tone = !chip.known
    ? "text-stone-400"
    : chip.status === "open"
      ? "text-green-400"
      : chip.status === "extended-hours"
        ? "text-yellow-400"
        : "text-stone-500";
  return (
    <span
      data-testid="session-chip"
      className={classNames("rounded border border-stone-700 px-1.5 text-[10px]", tone)}
    >
      {chip.known ? t(`asset.header.session.${chip.status}`) : chip.text}
    </span>
  );
}

function WeekRangeBar({ quote }: { quote: QuoteSnapshot }) {
  const position = weekRangePosition(quote);
  if (position === null) return null;
  const digits = quote.price >= 100 ? 0 : 2;
  return (
    <div data-testid="week-range" className="flex items-center gap-2 text-[10px]">
      <span className="text-stone-500">52W</span>
      <span className="text-red-400">{formatNumber(quote.week52Low, digits)}</span>
      <div className="relative h-1.5 w-28 rounded-full bg-gradient-to-r from-red-500 via-yellow-400 to-green-500">
        <div
          className="absolute top-1/2 h-2.5 w-0.5 -translate-y-1/2 bg-white"
          style={{ left: `${position}%` }}
        />
      </div>
      <span className="text-green-400">{formatNumber(quote.week52High, digits)}</span>
    </div>
  );
}

function Identity({ asset, quote }: { asset: AssetRef; quote: QuoteSnapshot | null }) {
  const t = useT();
  const descriptor = listingDescriptor(asset.symbol, asset.exchange, quote?.currency);
  return (
    <div className="flex min-w-0 items-center gap-2">
      {descriptor ? (
        <div className="min-w-0">
          <div className="truncate font-semibold text-stone-100 uppercase">
            {asset.name || normalizeListingSymbol(asset.symbol, marketShortName)}
          </div>
          <div className="truncate text-[11px] text-stone-400">{descriptor}</div>
        </div>
      ) : (
        <div className="flex min-w-0 items-baseline gap-2">
          <span className="font-semibold text-stone-100">{asset.symbol}</span>
          {asset.name && asset.name !== asset.symbol && (
            <span className="truncate text-xs text-stone-400">{asset.name}</span>
          )}
          {asset.exchange && <span className="text-[10px] text-stone-500">{asset.exchange}</span>}
        </div>
      )}
      <span className="rounded bg-stone-800 px-1.5 py-0.5 text-[10px] text-stone-300">
        {t(`asset.type.${asset.type}`)}
      </span>
    </div>
  );
}

export function AssetHeader({ asset, quote, loading, stockMarketStatus }: AssetHeaderProps) {
  const t = useT();
  const priced = quote !== null && quote.price > 0;
  return (
    <header data-testid="asset-header" className="flex flex-col gap-1 border-stone-800 border-b px-3 py-2">
      <div className="flex items-center justify-between gap-3">
        <Identity asset={asset} quote={quote} />
        <div className="flex items-center gap-1">
          <AiChip asset={asset} launcher={analysisLauncher} />
          <PinChartButton asset={asset} />
          <WatchlistStar asset={asset} />
        </div>
      </div>
      <div className="flex flex-wrap items-center gap-3">
        {loading && !quote ? (
          <span className="text-sm text-stone-400">{t("asset.header.loading")}</span>
        ) : priced ? (
          <>
            <span data-testid="asset-price" className="font-mono text-lg text-stone-100">
              {formatQuotePrice(quote, asset.type)}
            </span>
            {showsChange(quote) && (
              <span
                data-testid="asset-change"
                className={classNames("font-mono text-sm", changeColorClass(quote.change))}
              >
                {formatSignedNumber(quote.change, pricePrecision(asset.type, quote.price, quote.currency))} (
                {formatPercent(quote.changePercent)})
              </span>
            )}
            {quote.volume > 0 && (
              <span className="text-[11px] text-stone-400">
                {t("asset.header.volume", { value: formatCompact(quote.volume) })}
              </span>
            )}
            {stockMarketStatus && <SessionBadge status={stockMarketStatus} />}
          </>
        ) : (
          <span data-testid="asset-price" className="font-mono text-lg text-stone-500">
            --
          </span>
        )}
        {quote && <WeekRangeBar quote={quote} />}
      </div>
      <QuoteProvenance quote={priced ? quote : null} loading={loading} />
    </header>
  );
}
