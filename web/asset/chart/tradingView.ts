// Which chart an asset gets: the embedded widget's symbol for an asset, the listings the widget
// cannot show (those draw our own chart), and the address of the asset's page on the chart site.
import type { AssetType } from "../types";

/** Listing suffixes the widget knows, with its exchange name. */
const SUFFIX_EXCHANGES: Readonly<Record<string, string>> = {
  MC: "BME",
  XETRA: "XETR",
  F: "FWB",
  BE: "FWB",
  STU: "FWB",
  MU: "MUN",
  DU: "DUS",
  HM: "HAM",
  HA: "HAN",
  LSE: "LSE",
  L: "LSE",
  PA: "EURONEXT",
  AS: "EURONEXT",
  BR: "EURONEXT",
  LS: "EURONEXT",
  IR: "EURONEXT",
  MI: "MIL",
  VI: "VIE",
  SW: "SIX",
  ST: "OMXSTO",
  CO: "OMXCOP",
  OL: "OSL",
  HE: "OMXHEX",
  TO: "TSX",
  V: "TSXV",
  HK: "HKEX",
  T: "TSE",
  KO: "KRX",
  KS: "KRX",
  KQ: "KRX",
  TW: "TWSE",
  SI: "SGX",
  BK: "SET",
  JK: "IDX",
  NS: "NSE",
  BO: "BSE",
  SS: "SSE",
  SHG: "SSE",
  SHE: "SZSE",
  SZ: "SZSE",
  AU: "ASX",
  AX: "ASX",
  NZ: "NZX",
  SA: "BMFBOVESPA",
  MX: "BMV",
  BA: "BCBA",
  SN: "BCS",
  LM: "BVL",
};

/** Market identifier codes as the widget names their exchanges. */
const MIC_EXCHANGES: Readonly<Record<string, string>> = {
  XNAS: "NASDAQ",
  XNYS: "NYSE",
  XASE: "AMEX",
  ARCX: "AMEX",
  BATS: "BATS",
};

const COMMODITY_SYMBOLS: Readonly<Record<string, string>> = {
  GC: "TVC:GOLD",
  SI: "TVC:SILVER",
  CL: "NYMEX:CL1!",
  NG: "NYMEX:NG1!",
  HG: "COMEX:HG1!",
  PL: "NYMEX:PL1!",
  PA: "NYMEX:PA1!",
  ZW: "CBOT:ZW1!",
  ZC: "CBOT:ZC1!",
  ZS: "CBOT:ZS1!",
  KC: "ICEUS:KC1!",
  CC: "ICEUS:CC1!",
  SB: "ICEUS:SB1!",
  CT: "ICEUS:CT1!",
  LE: "CME:LE1!",
  HE: "CME:HE1!",
};

const QUOTE_CURRENCIES = [
  "USDT",
  "USDC",
  "BUSD",
  "DAI",
  "TUSD",
  "USD",
  "EUR",
  "GBP",
  "AUD",
  "JPY",
  "CAD",
  "CHF",
  "SEK",
  "NOK",
  "DKK",
  "PLN",
  "TRY",
  "ZAR",
  "MXN",
  "BRL",
  "KRW",
  "SGD",
  "HKD",
  "CNY",
  "INR",
  "RUB",
];

/** Suffixes the widget lists but cannot draw. */
const UNDRAWABLE_SUFFIXES = new Set(["PA", "AS", "BR", "LS", "IR", "T", "HK", "KO", "MX"]);
const NON_SHARE_ENDINGS = [".WS", ".W", ".U", ".RT", ".R", ".WI", ".EC"];

const lookup = (table: Readonly<Record<string, string>>, key: string) =>
  Object.hasOwn(table, key) ? table[key] : undefined;

/** The root and suffix around the last "." when it is neither first nor last. */
function listing(symbol: string): { root: string; suffix: string } | null {
  const dot = symbol.lastIndexOf(".");
  if (dot <= 0 || dot === symbol.length - 1) return null;
  return { root: symbol.slice(0, dot), suffix: symbol.slice(dot + 1).toUpperCase() };
}

/** The widget's symbol of an asset ("NASDAQ:AAPL", "BINANCE:ETHUSDT", "TVC:GOLD"). */
export function tradingViewSymbol(symbol: string, type: AssetType, exchange?: string | null): string {
  switch (type) {
    case "STOCK": {
      const parts = listing(symbol);
      const listed = parts ? lookup(SUFFIX_EXCHANGES, parts.suffix) : undefined;
      if (parts && listed) {
        const root = parts.suffix === "HK" ? parts.root.replace(/^0+/, "") || "0" : parts.root;
        return `${listed}:${root}`;
      }
      const root = symbol.replace(/\.US$/i, "");
      const known = exchange?.trim();
      return known ? `${lookup(MIC_EXCHANGES, known.toUpperCase()) ?? known}:${root}` : root;
    }
    case "CRYPTO": {
      const text = symbol.replace(/^X:/, "").replace(/[-/]/g, "").toUpperCase();
      const quoted = QUOTE_CURRENCIES.some((c) => text.endsWith(c) && text.length > c.length);
      return quoted ? `BINANCE:${text}` : `BINANCE:${text}USD`;
    }
    case "FOREX":
      return `FX_IDC:${symbol.replace(/^C:/i, "").replace(/=X$/i, "").replace(/[-/]/g, "")}`;
    case "COMMODITY": {
      const root = symbol.replace("=F", "");
      return lookup(COMMODITY_SYMBOLS, root) ?? `TVC:${root}`;
    }
  }
}

/** True when the asset draws our own chart only: the widget does not cover its market. */
export function isWidgetSkipped(symbol: string, type: AssetType): boolean {
  if (type === "CRYPTO") return true;
  if (type !== "STOCK") return false;
  const upper = symbol.toUpperCase();
  if (NON_SHARE_ENDINGS.some((ending) => upper.endsWith(ending))) return true;
  const parts = listing(upper);
  if (parts) {
    if (parts.suffix === "US") return false;
    return lookup(SUFFIX_EXCHANGES, parts.suffix) === undefined || UNDRAWABLE_SUFFIXES.has(parts.suffix);
  }
  return upper.length >= 4 && (upper.endsWith("WS") || upper.endsWith("WW"));
}

/** The asset's page on the chart site ("<origin>/symbols/NASDAQ-AAPL/"). */
export function tradingViewPageUrl(tvSymbol: string, type: AssetType, siteOrigin: string): string {
  const name = type === "CRYPTO" ? tvSymbol.slice(tvSymbol.lastIndexOf(":") + 1) : tvSymbol;
  const path = name.replace(":", "-").replace(/[!/]/g, "");
  return `${siteOrigin}/symbols/${encodeURIComponent(path)}/`;
}

/** The widget's language for the interface language. */
export function widgetLocale(language: string): string {
  return { es: "es", de: "de_DE", fr: "fr" }[language] ?? "en";
}
