// Symbol normalisation shared by the command language, the layout store and the shell's note hand-off.
import type { AssetType } from "../layout/panelIds";

/** Upper-cased, trimmed user input → the service's symbol. */
export const INDEX_ALIASES: Readonly<Record<string, string>> = {
  SPX: "^GSPC",
  "S&P": "^GSPC",
  SP500: "^GSPC",
  NDX: "^NDX",
  NASDAQ: "^IXIC",
  QQQ: "QQQ",
  DOW: "^DJI",
  DJIA: "^DJI",
  VIX: "^VIX",
  IBEX: "^IBEX",
  IBEX35: "^IBEX",
  DAX: "^GDAXI",
  CAC: "^FCHI",
  CAC40: "^FCHI",
  FTSE: "^FTSE",
  FTSE100: "^FTSE",
  BOVESPA: "^BVSP",
  IBOV: "^BVSP",
  MEXBOL: "^MXX",
  BMV: "^MXX",
  MERVAL: "^MERV",
  APPLE: "AAPL",
  MICROSOFT: "MSFT",
  GOOGLE: "GOOGL",
  ALPHABET: "GOOGL",
  AMAZON: "AMZN",
  NVIDIA: "NVDA",
  TESLA: "TSLA",
  META: "META",
  FACEBOOK: "META",
  NETFLIX: "NFLX",
  DISNEY: "DIS",
  WALMART: "WMT",
  JPMORGAN: "JPM",
  VISA: "V",
  MASTERCARD: "MA",
  INTEL: "INTC",
  AMD: "AMD",
  ORACLE: "ORCL",
  SALESFORCE: "CRM",
  PEPSI: "PEP",
  "COCA COLA": "KO",
  "COCA-COLA": "KO",
  EXXON: "XOM",
  CHEVRON: "CVX",
  BTC: "BTC-USD",
  BITCOIN: "BTC-USD",
  ETH: "ETH-USD",
  ETHEREUM: "ETH-USD",
  GOLD: "GC=F",
  SILVER: "SI=F",
  OIL: "CL=F",
  WTI: "CL=F",
  BRENT: "BZ=F",
  GAS: "NG=F",
  NATGAS: "NG=F",
};

export function normalizeSymbol(text: string): string {
  const upper = text.trim().toUpperCase();
  const alias = Object.hasOwn(INDEX_ALIASES, upper) ? INDEX_ALIASES[upper] : undefined;
  if (alias !== undefined) return alias;
  return upper.endsWith("=X") ? upper.slice(0, -2) : upper;
}

export function inferAssetType(symbol: string): AssetType {
  const upper = symbol.toUpperCase();
  if (upper.endsWith("-USD") || upper.endsWith("-USDT") || upper === "BTC" || upper === "ETH")
    return "CRYPTO";
  if (upper.endsWith("=X") || /^[A-Z]{6}$/.test(upper)) return "FOREX";
  if (upper.endsWith("=F") || upper === "GOLD" || upper === "SILVER" || upper === "OIL") return "COMMODITY";
  return "STOCK";
}

/** Tickers common enough to count as one in free text without a "$" or a known name. */
export const WELL_KNOWN_TICKERS: ReadonlySet<string> = new Set(
  (
    "AAPL MSFT GOOGL GOOG AMZN META NVDA TSLA AMD NFLX JPM BAC WFC GS MS C V MA PYPL XOM CVX KO PEP PG JNJ " +
    "UNH WMT HD DIS BA CAT GE F GM INTC CSCO ORCL CRM ADBE"
  ).split(" "),
);

const PALETTE_SYMBOL = /^[A-Z0-9.\-^=]{1,12}$/;
const SLASH_ACTION_SYMBOL = /^[A-Z0-9.\-=/^]{1,24}$/;

/** A word the palette takes for a symbol (tested upper-cased). */
export const isPaletteSymbol = (word: string): boolean => PALETTE_SYMBOL.test(word.toUpperCase());

/** A word a quick slash action (/alert, /note) takes for a symbol (tested upper-cased). */
export const isSlashActionSymbol = (word: string): boolean => SLASH_ACTION_SYMBOL.test(word.toUpperCase());
