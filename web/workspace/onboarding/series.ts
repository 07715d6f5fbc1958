// Pure pieces of the onboarding screens: the drawn price series, the price texts, and the three
// ticker rows built from live quotes with sample rows standing in for thin ones.
import type { TickerItem, TickerPriceKind } from "../../dashboard/tickerItems";

export interface BandItem {
  symbol: string;
  price: number;
  /** Percent (rate points for a yield); null when unknown. */
  change: number | null;
  up: boolean;
  kind: TickerPriceKind;
}

export interface SeriesPoint {
  time: number;
  value: number;
}

export type BandRow = "us" | "fxCrypto" | "europe";
export const BAND_ROWS: readonly BandRow[] = ["us", "fxCrypto", "europe"];
/** A row with fewer live items than this shows its sample row instead. */
export const MIN_LIVE_BAND_ITEMS = 4;

const sample = (
  symbol: string,
  price: number,
  change: number,
  kind: TickerPriceKind = "currency",
): BandItem => ({
  symbol,
  price,
  change,
  up: change >= 0,
  kind,
});

export const SAMPLE_ROWS: Readonly<Record<BandRow, readonly BandItem[]>> = {
  us: [
    sample("AAPL", 237.42, 0.62),
    sample("NVDA", 876.11, 1.14),
    sample("MSFT", 445.62, -0.28),
    sample("TSLA", 198.55, 0.81),
    sample("GOOGL", 178.31, 0.42),
    sample("AMZN", 203.84, -0.18),
    sample("META", 584.2, 0.55),
    sample("SPY", 584.21, 0.34),
  ],
  fxCrypto: [
    sample("BTC", 98420, -0.42, "crypto"),
    sample("ETH", 3840, 1.05, "crypto"),
    sample("EURUSD", 1.0842, 0.02, "forex"),
    sample("XAU", 2684, 0.34, "commodity"),
  ],
  europe: [
    sample("ASML.AS", 712.4, 1.42),
    sample("ITX.MC", 49.32, 0.58),
    sample("SAP.DE", 241.85, 0.71),
    sample("IBEX", 11842, 0.45, "index"),
  ],
};

export interface ChartFallback {
  symbol: string;
  name: string;
  price: number;
  change: number;
}

export const CHART_FALLBACKS: Readonly<Record<string, ChartFallback>> = {
  SPY: { symbol: "SPY", name: "S&P 500 ETF", price: 584.21, change: 0.34 },
  IBEX: { symbol: "IBEX", name: "IBEX 35", price: 11842, change: 0.45 },
  NVDA: { symbol: "NVDA", name: "NVDA", price: 876.11, change: 1.14 },
  BTC: { symbol: "BTC", name: "BTC", price: 98420, change: -0.42 },
  "ITX.MC": { symbol: "ITX.MC", name: "Inditex", price: 49.32, change: 0.58 },
};

export function toBandItem(item: TickerItem): BandItem {
  return { symbol: item.symbol, price: item.price, change: item.change, up: item.up, kind: item.priceKind };
}

export function bandRowOf(item: TickerItem): BandRow {
  if (item.type === "CRYPTO" || item.type === "FOREX" || item.type === "COMMODITY") return "fxCrypto";
  return item.symbol.includes(".") ? "europe" : "us";
}

export interface BandRowItems {
  items: readonly BandItem[];
  example: boolean;
}

/** Live quotes per row; a row with too few of them is its sample row, marked as an example. */
export function bandRows(live: readonly TickerItem[]): Record<BandRow, BandRowItems> {
  const grouped: Record<BandRow, BandItem[]> = { us: [], fxCrypto: [], europe: [] };
  for (const item of live) grouped[bandRowOf(item)].push(toBandItem(item));
  const row = (name: BandRow): BandRowItems =>
    grouped[name].length >= MIN_LIVE_BAND_ITEMS
      ? { items: grouped[name], example: false }
      : { items: SAMPLE_ROWS[name], example: true };
  return { us: row("us"), fxCrypto: row("fxCrypto"), europe: row("europe") };
}

const grouped = (value: number, decimals: number) =>
  value.toLocaleString("en-US", { minimumFractionDigits: decimals, maximumFractionDigits: decimals });

/** The price text of a band item. */
export function formatBandPrice(price: number, kind: TickerPriceKind): string {
  if (kind === "yield") return `${price.toFixed(2)}%`;
  if (kind === "forex") return price.toFixed(4);
  return grouped(price, Math.abs(price) >= 10_000 ? 0 : 2);
}

/** "▲ +0.62%", "▼ -0.42%", or "—" when unknown. */
export function formatBandChange(change: number | null): string {
  if (change === null || !Number.isFinite(change)) return "—";
  return `${change >= 0 ? "▲" : "▼"} ${change >= 0 ? "+" : "-"}${Math.abs(change).toFixed(2)}%`;
}

/** The preview card's price: whole numbers for the IBEX and from 10,000 on. */
export function formatPreviewPrice(symbol: string, price: number): string {
  return grouped(price, symbol === "IBEX" || Math.abs(price) >= 10_000 ? 0 : 2);
}

/** The symbol's 32-bit string hash, made non-negative. */
export function symbolHash(symbol: string): number {
  let h = 0;
  for (let i = 0; i < symbol.length; i++) h = (Math.imul(h, 31) + symbol.charCodeAt(i)) | 0;
  return Math.abs(h);
}

interface SeriesShape {
  points: number;
  /** Seconds between points. */
  spacing: number;
  startUp: number;
  startDown: number;
  stepUp: number;
  stepDown: number;
  wave: number;
  waveAmp: number;
}

function drawSeries(
  shape: SeriesShape,
  symbol: string,
  price: number,
  up: boolean,
  end: number,
): SeriesPoint[] {
  const h = symbolHash(symbol);
  const last = shape.points - 1;
  const out: SeriesPoint[] = [];
  let value = up ? price * (1 - shape.startUp) : price * (1 + shape.startDown);
  for (let d = last; d >= 0; d--) {
    if (d < last)
      value +=
        (up ? price * shape.stepUp : -price * shape.stepDown) +
        Math.sin((h + d) * shape.wave) * price * shape.waveAmp;
    out.push({ time: end - d * shape.spacing, value: d === 0 ? price : value });
  }
  return out;
}

const DAY_S = 86_400;
const HOUR_S = 3_600;

/** 31 daily points ending at `price` on the day of `endSeconds`. */
export function carouselSeries(
  symbol: string,
  price: number,
  up: boolean,
  endSeconds: number,
): SeriesPoint[] {
  const shape = {
    points: 31,
    spacing: DAY_S,
    startUp: 0.012,
    startDown: 0.008,
    stepUp: 0.0008,
    stepDown: 0.0006,
    wave: 0.7,
    waveAmp: 0.0014,
  };
  return drawSeries(shape, symbol, price, up, Math.floor(endSeconds / DAY_S) * DAY_S);
}

/** 61 hourly points ending at `price` in the hour of `endSeconds`. */
export function previewSeries(symbol: string, price: number, up: boolean, endSeconds: number): SeriesPoint[] {
  const shape = {
    points: 61,
    spacing: HOUR_S,
    startUp: 0.018,
    startDown: 0.012,
    stepUp: 0.0012,
    stepDown: 0.001,
    wave: 0.55,
    waveAmp: 0.0025,
  };
  return drawSeries(shape, symbol, price, up, Math.floor(endSeconds / HOUR_S) * HOUR_S);
}

export interface PreviewQuote {
  symbol: string;
  name: string;
  price: number;
  change: number;
  open: number;
  high: number;
  low: number;
}

/** The preview's quote card: from the live item when there is one, else the fallback's numbers. */
export function previewQuote(symbol: string, live: TickerItem | undefined): PreviewQuote {
  const fallback = CHART_FALLBACKS[symbol] ?? { symbol, name: symbol, price: 0, change: 0 };
  const price = live ? live.price : fallback.price;
  const change = live ? (live.change ?? 0) : fallback.change;
  const range = Math.max(price * 0.012, 1);
  return {
    symbol,
    name: fallback.name,
    price,
    change,
    open: price * (1 - change / 200),
    high: price + 0.6 * range,
    low: price - 0.55 * range,
  };
}
