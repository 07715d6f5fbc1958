// Fixed labels of the explorer: exchange badges, type badges, the stock exchanges and crypto tiers
// of the movers sections.
import type { AssetType } from "../types";

export const EXCHANGE_LABELS: Readonly<Record<string, string>> = {
  US: "NYSE",
  NYSE: "NYSE",
  NASDAQ: "NASDAQ",
  NEO: "NEO",
  TO: "TSX",
  V: "TSXV",
  MC: "MADRID",
  XETRA: "XETRA",
  F: "FRA",
  BE: "BER",
  HM: "HAM",
  MU: "MUN",
  STU: "STU",
  DU: "DUS",
  HA: "HAN",
  PA: "PARIS",
  AS: "AMS",
  BR: "BRU",
  LS: "LIS",
  MI: "MILAN",
  VI: "VIEN",
  LSE: "LSE",
  L: "LSE",
  SW: "SIX",
  ST: "STOCK",
  CO: "COPEN",
  OL: "OSLO",
  HE: "HELS",
  IR: "IRE",
  T: "TOKYO",
  HK: "HKEX",
  SHG: "SHA",
  SS: "SHA",
  SHE: "SHZ",
  SZ: "SHZ",
  KO: "KRX",
  KS: "KRX",
  KQ: "KOSDAQ",
  TW: "TPE",
  AU: "ASX",
  AX: "ASX",
  NZ: "NZX",
  SI: "SGX",
  BK: "SET",
  JK: "IDX",
  NS: "NSE",
  BO: "BSE",
  SA: "BOVESPA",
  MX: "BMV",
  BA: "BYMA",
  SN: "SANT",
  LM: "BVL",
};

export function exchangeLabel(code: string): string {
  const upper = code.toUpperCase();
  return Object.hasOwn(EXCHANGE_LABELS, upper) ? EXCHANGE_LABELS[upper]! : upper;
}

export const ASSET_TYPE_BADGES: Readonly<Record<AssetType, { text: string; className: string }>> = {
  STOCK: { text: "STK", className: "bg-sky-900/60 text-sky-300" },
  CRYPTO: { text: "CRY", className: "bg-amber-900/60 text-amber-300" },
  FOREX: { text: "FX", className: "bg-emerald-900/60 text-emerald-300" },
  COMMODITY: { text: "CMD", className: "bg-violet-900/60 text-violet-300" },
};

/** Exchange code, the region whose name is shown, in table order. */
export const STOCK_MOVER_EXCHANGES: readonly { exchange: string; region: string }[] = [
  { exchange: "US", region: "US" },
  { exchange: "XETRA", region: "DE" },
  { exchange: "MC", region: "ES" },
  { exchange: "LSE", region: "GB" },
  { exchange: "PA", region: "FR" },
  { exchange: "SW", region: "CH" },
  { exchange: "AS", region: "NL" },
  { exchange: "HK", region: "HK" },
  { exchange: "KO", region: "KR" },
  { exchange: "MX", region: "MX" },
  { exchange: "SA", region: "BR" },
  { exchange: "BA", region: "AR" },
];

/** The flag emoji of a two-letter region code. */
export function regionFlag(region: string): string {
  return String.fromCodePoint(...[...region.toUpperCase()].map((c) => 0x1f1e6 + c.charCodeAt(0) - 65));
}

/** The region's name in the interface language, else its code. */
export function regionName(region: string, locale: string): string {
  try {
    return new Intl.DisplayNames([locale], { type: "region" }).of(region) ?? region;
  } catch {
    return region;
  }
}

export const CRYPTO_MOVER_TIERS = ["liquid", "speculative"] as const;

export const CATEGORY_COUNTS: Readonly<Record<AssetType, string>> = {
  STOCK: "33K",
  CRYPTO: "24K",
  FOREX: "50K",
  COMMODITY: "41",
};
