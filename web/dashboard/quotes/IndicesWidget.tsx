// "Indices & VIX": the VIX gauge, a tile per index ETF, the 10-year yield, the dollar and the
// international ETFs, in one row that scrolls sideways.
import { formatCompact, formatCurrency, formatNumber, MISSING_VALUE_TEXT } from "../../foundation/format";
import { type TranslationKey, useT } from "../../foundation/i18n";
import { NoDataNotice } from "../../foundation/ui";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { useDashboardStore } from "../index";
import { selectDashboardData } from "../store";
import type { IndexQuote, MarketOverview, MarketSnapshot } from "../types";
import { basisPoints, rangeMarker, tileQuote, vixMarker, vixSentiment, vixTerm } from "./math";
import { ChangeBadge } from "./parts";

const LABELED = new Set(["SPY", "QQQ", "DIA", "IWM", "VIXY", "TNX", "DXY", "EFA", "EWG", "FXI", "EWJ"]);
const INTERNATIONAL = ["EFA", "EWG", "EWJ", "FXI"] as const;
const TERM_TONE = {
  contango: "text-emerald-400",
  backwardation: "text-rose-400",
  flat: "text-yellow-400",
} as const;

function useLabel() {
  const t = useT();
  return (symbol: string) =>
    LABELED.has(symbol) ? t(`dashboard.indexLabel.${symbol}` as TranslationKey) : symbol;
}

const pick = (list: readonly IndexQuote[], ...symbols: string[]) =>
  list.find((quote) => symbols.includes(quote.symbol));

const priceOf = (quote: IndexQuote | undefined) =>
  typeof quote?.price === "number" && Number.isFinite(quote.price) ? quote.price : null;

const openStock = (symbol: string, name: string) =>
  useLayoutStore.getState().openAssetTab({ symbol, name, type: "STOCK" });

function VixGauge({ vix, vix3m, vixy }: { vix?: IndexQuote; vix3m?: IndexQuote; vixy?: MarketSnapshot }) {
  const t = useT();
  const source = priceOf(vix) !== null ? tileQuote(undefined, vix) : vixy ? tileQuote(vixy, undefined) : null;
  if (!source) return null;
  const level = source.price;
  const term = vixTerm(level, priceOf(vix3m));
  return (
    <button
      type="button"
      data-testid="vix-gauge"
      className="flex w-44 shrink-0 flex-col gap-1 rounded border border-zinc-800 bg-zinc-900/60 p-2 text-left hover:border-zinc-600"
      onClick={() => openStock("VIXY", "VIX")}
    >
      <div className="flex items-center justify-between text-[10px] text-zinc-400">
        <span>{t("dashboard.vix.title")}</span>
        <span data-testid="vix-sentiment">{t(`dashboard.sentiment.${vixSentiment(level)}`)}</span>
      </div>
      <div className="flex items-baseline gap-2">
        <span className="font-semibold text-zinc-100 tabular-nums">{formatNumber(level, 2)}</span>
        {source.percent !== null ? <ChangeBadge value={source.percent} /> : null}
      </div>
      <div className="relative h-1.5 rounded-full bg-gradient-to-r from-emerald-500 via-yellow-400 to-rose-500">
        <span
          data-testid="vix-marker"
          className="absolute -top-0.5 h-2.5 w-0.5 bg-white"
          style={{ left: `${vixMarker(level)}%` }}
        />
      </div>
      <div className="flex justify-between text-[9px] text-zinc-500">
        <span>{t("dashboard.vix.greed")}</span>
        <span>{t("dashboard.vix.fear")}</span>
      </div>
      {term ? (
        <div className="text-[10px] text-zinc-400" data-testid="vix-term">
          {t("dashboard.vix.ratio")}
          {term.ratio.toFixed(2)}{" "}
          <span className={TERM_TONE[term.term]}>{t(`dashboard.vix.${term.term}`)}</span>
        </div>
      ) : null}
    </button>
  );
}

export interface IndexTileProps {
  symbol: string;
  snapshot?: MarketSnapshot;
  global?: IndexQuote;
  yieldTile?: boolean;
  clickable?: boolean;
}

export function IndexTile({ symbol, snapshot, global, yieldTile = false, clickable = true }: IndexTileProps) {
  const t = useT();
  const label = useLabel()(symbol);
  const quote = tileQuote(snapshot, global);
  const bar = global ? undefined : snapshot?.dailyBar;
  const volume = bar?.v ?? 0;
  const average = Number((snapshot as Record<string, unknown> | undefined)?.avgVolume ?? 0);
  let priceText: string;
  if (yieldTile) priceText = `${quote.price.toFixed(2)}%`;
  else if (global) priceText = formatNumber(quote.price, 2);
  else priceText = formatCurrency(quote.price, snapshot?.currency ?? "USD");
  const two = (value: number | undefined) =>
    typeof value === "number" ? value.toFixed(2) : MISSING_VALUE_TEXT;
  const body = (
    <>
      <div className="truncate text-[10px] text-zinc-400">{label}</div>
      <div className="flex items-baseline gap-2">
        <span className="font-semibold text-zinc-100 tabular-nums" data-testid="tile-price">
          {priceText}
        </span>
        {yieldTile ? (
          quote.change !== null ? (
            <span className={`text-[11px] ${quote.change >= 0 ? "text-emerald-400" : "text-rose-400"}`}>
              {basisPoints(quote.change)}
            </span>
          ) : null
        ) : quote.percent !== null ? (
          <ChangeBadge value={quote.percent} />
        ) : null}
      </div>
      {global && !yieldTile && quote.change !== null ? (
        <div className="text-[10px] text-zinc-500 tabular-nums">
          {`${quote.change >= 0 ? "+" : ""}${formatNumber(quote.change, 2)}`}
        </div>
      ) : null}
      {bar ? (
        <div className="flex gap-1.5 text-[9px] text-zinc-500 tabular-nums">
          <span>O {two(bar.o)}</span>
          <span>H {two(bar.h)}</span>
          <span>L {two(bar.l)}</span>
          {volume > 0 ? <span>V {formatCompact(volume)}</span> : null}
        </div>
      ) : null}
      {average > 0 ? (
        <div className="text-[9px] text-zinc-500">
          {t("dashboard.tile.volume", { volume: formatCompact(volume), average: formatCompact(average) })}
        </div>
      ) : null}
      {quote.week52High !== null && quote.week52Low !== null ? (
        <div className="flex items-center gap-1 text-[9px] text-zinc-500 tabular-nums">
          <span>{t("dashboard.tile.range52w")}</span>
          <span>{quote.week52Low.toFixed(0)}</span>
          <span className="relative h-1 flex-1 rounded-full bg-gradient-to-r from-rose-500 via-zinc-500 to-emerald-500">
            <span
              data-testid="range-marker"
              className="absolute -top-0.5 h-2 w-0.5 bg-white"
              style={{ left: `${rangeMarker(quote.price, quote.week52Low, quote.week52High)}%` }}
            />
          </span>
          <span>{quote.week52High.toFixed(0)}</span>
        </div>
      ) : null}
    </>
  );
  const frame =
    "flex w-40 shrink-0 flex-col gap-0.5 rounded border border-zinc-800 bg-zinc-900/60 p-2 text-left";
  return clickable ? (
    <button
      type="button"
      data-testid={`index-tile-${symbol}`}
      className={`${frame} hover:border-zinc-600`}
      onClick={() => openStock(symbol, label)}
    >
      {body}
    </button>
  ) : (
    <div data-testid={`index-tile-${symbol}`} className={frame}>
      {body}
    </div>
  );
}

/** Whether the indices widget has anything to draw. */
export function hasIndexData(overview: MarketOverview): boolean {
  const globals = overview.globalMarketIndices ?? [];
  const snapshots = overview.globalIndices ?? {};
  return (
    pick(globals, "VIX", "^VIX", "TNX", "^TNX", "DXY", "DX-Y.NYB") !== undefined ||
    Object.keys(overview.indices ?? {}).length > 0 ||
    ["VIXY", "TNX", "DXY", ...INTERNATIONAL].some((symbol) => snapshots[symbol] !== undefined)
  );
}

export function IndicesWidget() {
  const overview = useDashboardStore(selectDashboardData);
  if (!overview || !hasIndexData(overview)) return <NoDataNotice className="h-full" />;
  const globals = overview.globalMarketIndices ?? [];
  const snapshots = overview.globalIndices ?? {};
  const vix = pick(globals, "VIX", "^VIX");
  const tnx = pick(globals, "TNX", "^TNX");
  const dxy = pick(globals, "DXY", "DX-Y.NYB");
  return (
    <div className="flex h-full items-stretch gap-2 overflow-x-auto p-2" data-testid="indices-widget">
      <VixGauge vix={vix} vix3m={pick(globals, "^VIX3M", "VIX3M")} vixy={snapshots.VIXY} />
      {Object.entries(overview.indices ?? {}).map(([symbol, snapshot]) => (
        <IndexTile key={symbol} symbol={symbol} snapshot={snapshot} />
      ))}
      {tnx || snapshots.TNX ? (
        <IndexTile symbol="TNX" global={tnx} snapshot={snapshots.TNX} yieldTile />
      ) : null}
      {dxy || snapshots.DXY ? <IndexTile symbol="DXY" global={dxy} snapshot={snapshots.DXY} /> : null}
      {INTERNATIONAL.map((symbol) =>
        snapshots[symbol] ? (
          <IndexTile key={symbol} symbol={symbol} snapshot={snapshots[symbol]} clickable={false} />
        ) : null,
      )}
    </div>
  );
}
