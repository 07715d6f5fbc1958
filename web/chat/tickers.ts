// Which tickers a question names, to decide whether it still concerns the tab's chips.
import { INDEX_ALIASES, WELL_KNOWN_TICKERS } from "../workspace/command/symbols";

const TICKER_STOP_WORDS = new Set(
  (
    "AI IA ETF ETFS IPO OPV CEO CFO EPS BPA PE PER PEG ROE ROIC RSI MACD SMA EMA BB ATR ADX VWAP OBV YTD " +
    "YOY QOQ ATH ATL FED FOMC ECB BCE GDP PIB CPI IPC SEC CNMV OPEP OPEC FMI IMF PMI NFP EEUU UE USD EUR " +
    "GBP JPY US EU UK OK NO SI YES AND OR THE FOR VS TA FA TP SL DCA DCF HODL LONG SHORT LLM API PDF Q1 Q2 " +
    "Q3 Q4 BUY SELL HOLD NOW WHY WHAT HOW WHEN IS IT MY ME TO IN ON AT UP DOWN ALL NEW TOP BEST HIGH LOW " +
    "NEWS HELP PLEASE ASAP COMPRAR VENDER YA HOY QUE POR PARA CON MAS MUY"
  ).split(" "),
);

const CASE_SENSITIVE_NAMES = new Set([
  "META",
  "GAS",
  "OIL",
  "VISA",
  "DOW",
  "CAC",
  "GOLD",
  "SILVER",
  "BRENT",
  "AMD",
]);

// The command language's index, company and commodity names, plus Spanish commodity words.
const NAME_ALIASES: ReadonlyArray<readonly [string, string]> = [
  ...Object.entries(INDEX_ALIASES),
  ["ORO", "GC=F"],
  ["PLATA", "SI=F"],
  ["PETRÓLEO", "CL=F"],
  ["PETROLEO", "CL=F"],
  ["GAS NATURAL", "NG=F"],
];

/** Upper-cased and cut at the first "-", "=" or "." (BTC-USD -> BTC, GC=F -> GC, BRK.B -> BRK). */
export function tickerRoot(symbol: string): string {
  return symbol.toUpperCase().split(/[-=.]/)[0] ?? "";
}

const escapeRegExp = (s: string) => s.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

// A word here is whole in any script: no letter or digit, accented ones included, touches it.
const WORD_START = "(?<![\\p{L}\\p{N}])";
const WORD_END = "(?![\\p{L}\\p{N}])";
const CAPITAL_WORD = new RegExp(`${WORD_START}([A-Z]{2,6})(?:[-=.][A-Z]{1,4})?${WORD_END}`, "gu");
const LOWER_WORD = new RegExp(`${WORD_START}[a-z]{2,5}${WORD_END}`, "gu");

const aliasPatterns = NAME_ALIASES.map(([name, symbol]) => {
  const body = escapeRegExp(name);
  const root = tickerRoot(symbol);
  if (!CASE_SENSITIVE_NAMES.has(name)) {
    return { root, test: new RegExp(`${WORD_START}${body}${WORD_END}`, "iu") };
  }
  // Names that are also ordinary words count only in capitals or with a capital first letter.
  const capitalised = escapeRegExp(name[0] + name.slice(1).toLowerCase());
  return { root, test: new RegExp(`${WORD_START}(?:${body}|${capitalised})${WORD_END}`, "u") };
});

export function extractMentionedTickers(text: string): string[] {
  const found = new Set<string>();
  const letterWords = text.match(/\p{L}+/gu) ?? [];
  const shouting = letterWords.length >= 4 && text === text.toUpperCase();
  if (!shouting) {
    for (const m of text.matchAll(CAPITAL_WORD)) {
      const root = m[1]!;
      if (!TICKER_STOP_WORDS.has(root)) found.add(root);
    }
  }
  for (const m of text.matchAll(LOWER_WORD)) {
    const upper = m[0].toUpperCase();
    if (WELL_KNOWN_TICKERS.has(upper) && !TICKER_STOP_WORDS.has(upper) && !CASE_SENSITIVE_NAMES.has(upper)) {
      found.add(upper);
    }
  }
  for (const alias of aliasPatterns) {
    if (alias.test.test(text)) found.add(alias.root);
  }
  return [...found];
}

export function relatesToContext(text: string, symbols: readonly string[]): boolean {
  const mentioned = extractMentionedTickers(text);
  if (mentioned.length === 0) return true;
  const roots = new Set(symbols.map(tickerRoot));
  return mentioned.some((root) => roots.has(root));
}
