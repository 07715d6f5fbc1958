import { getLocale } from "../i18n";
import { MISSING_VALUE_TEXT, ZERO_DECIMAL_CURRENCIES } from "./constants";

const LOCALE_TAGS: ReadonlyMap<string, string> = new Map([
  ["en", "en-US"],
  ["es", "es-ES"],
  ["de", "de-DE"],
  ["fr", "fr-FR"],
]);

/** The platform locale tag of a UI locale; undefined (the platform's default) for anything else. */
export function intlLocaleTag(locale: string | null | undefined): string | undefined {
  return typeof locale === "string" ? LOCALE_TAGS.get(locale) : undefined;
}

/** A number that can be shown; null, undefined, NaN and infinities cannot. */
export function isShowable(value: unknown): value is number {
  return typeof value === "number" && Number.isFinite(value);
}

function fractionDigits(digits: number): number {
  return Number.isFinite(digits) ? Math.min(20, Math.max(0, Math.trunc(digits))) : 2;
}

const numberFormats = new Map<string, Intl.NumberFormat>();

/** One formatter per locale tag and options for the page's life: making one costs far more than using it. */
export function numberFormat(tag: string | undefined, options: Intl.NumberFormatOptions): Intl.NumberFormat {
  const key = `${tag ?? ""}|${JSON.stringify(options)}`;
  let format = numberFormats.get(key);
  if (!format) {
    format = new Intl.NumberFormat(tag, options);
    numberFormats.set(key, format);
  }
  return format;
}

/** Exactly `digits` fraction digits in the locale's style. */
export function formatDecimal(
  value: number | null | undefined,
  locale: string,
  digits = 2,
  grouping?: boolean,
): string {
  if (!isShowable(value)) return MISSING_VALUE_TEXT;
  const d = fractionDigits(digits);
  const options: Intl.NumberFormatOptions = { minimumFractionDigits: d, maximumFractionDigits: d };
  if (grouping !== undefined) options.useGrouping = grouping;
  return numberFormat(intlLocaleTag(locale), options).format(value);
}

export function formatNumber(value: number | null | undefined, digits = 2): string {
  return formatDecimal(value, getLocale(), digits);
}

/** "+" or "−" (minus sign) in front of the absolute value; nothing for zero. */
export function formatSignedNumber(value: number | null | undefined, digits = 2): string {
  if (!isShowable(value)) return MISSING_VALUE_TEXT;
  const sign = value > 0 ? "+" : value < 0 ? "\u2212" : "";
  return sign + formatDecimal(Math.abs(value), getLocale(), digits);
}

/** A value in percent units (1.5 reads 1.50 %); values that round to zero read 0, unsigned. */
export function formatPercentValue(
  value: number | null | undefined,
  locale: string,
  signed = true,
  digits = 2,
): string {
  if (!isShowable(value)) return MISSING_VALUE_TEXT;
  const d = fractionDigits(digits);
  const shown = Math.abs(value) < 0.5 * 10 ** -d ? 0 : value;
  return numberFormat(intlLocaleTag(locale), {
    style: "percent",
    minimumFractionDigits: d,
    maximumFractionDigits: d,
    signDisplay: signed ? "exceptZero" : "auto",
  }).format(shown / 100);
}

export function formatPercent(value: number | null | undefined): string {
  return formatPercentValue(value, getLocale(), true, 2);
}

/**
 * The amount in the currency's style; a code the platform rejects shows as "$" and the plain
 * amount rather than failing.
 */
export function formatCurrency(value: number | null | undefined, currency = "USD", digits?: number): string {
  if (!isShowable(value)) return MISSING_VALUE_TEXT;
  const code = String(currency).toUpperCase();
  const d = digits === undefined ? (ZERO_DECIMAL_CURRENCIES.has(code) ? 0 : 2) : fractionDigits(digits);
  try {
    return numberFormat(intlLocaleTag(getLocale()), {
      style: "currency",
      currency: code,
      minimumFractionDigits: d,
      maximumFractionDigits: d,
    }).format(value);
  } catch {
    return `${value < 0 ? "-" : ""}$${Math.abs(value).toFixed(d)}`;
  }
}

/** The currency's narrow symbol in the UI locale ("$" for "USD"); "$" for a rejected code. */
export function currencySymbol(currency = "USD"): string {
  try {
    const parts = numberFormat(intlLocaleTag(getLocale()), {
      style: "currency",
      currency: String(currency).toUpperCase(),
      currencyDisplay: "narrowSymbol",
    }).formatToParts(0);
    return parts.find((part) => part.type === "currency")?.value ?? "$";
  } catch {
    return "$";
  }
}

/** A step of a compact amount: trillions, billions, millions, thousands or plain units. */
export type CompactUnit = "T" | "B" | "M" | "K" | "";

const UNIT_SIZE: Readonly<Record<CompactUnit, number>> = { T: 1e12, B: 1e9, M: 1e6, K: 1e3, "": 1 };

export interface CompactAmountStyle {
  /** The steps in use, largest first, each with its fraction digits; the last also takes every smaller size. */
  steps: readonly (readonly [CompactUnit, number])[];
  /** Written between the sign and the digits ("$"). */
  prefix?: string;
  /** The sign of a negative value ("-" unless told). */
  minus?: "-" | "−";
  /** Marks a positive value with "+": one above zero, or zero too. */
  plus?: "aboveZero" | "fromZero";
  /** Digits in this UI locale's style (grouping, decimal mark) instead of the plain "1234.5". */
  locale?: string;
}

/** A size as "-$1.25B": sign, prefix, the digits of the first step it reaches, the step's letter. */
export function formatCompactAmount(value: number | null | undefined, style: CompactAmountStyle): string {
  if (!isShowable(value)) return MISSING_VALUE_TEXT;
  const abs = Math.abs(value);
  const step = style.steps.find(([u]) => abs >= UNIT_SIZE[u]) ?? style.steps.at(-1);
  if (!step) return MISSING_VALUE_TEXT;
  const [unit, digits] = step;
  const scaled = abs / UNIT_SIZE[unit];
  const text =
    style.locale === undefined
      ? scaled.toFixed(digits)
      : numberFormat(intlLocaleTag(style.locale), {
          minimumFractionDigits: digits,
          maximumFractionDigits: digits,
        }).format(scaled);
  const positiveSign = style.plus === "fromZero" || (style.plus === "aboveZero" && value > 0) ? "+" : "";
  const sign = value < 0 ? (style.minus ?? "-") : positiveSign;
  return `${sign}${style.prefix ?? ""}${text}${unit}`;
}

/** Thousands as K, millions as M, billions as B, one fraction digit. */
export function formatCompact(value: number | null | undefined): string {
  if (isShowable(value) && Math.abs(value) < 1e3)
    return numberFormat(intlLocaleTag(getLocale()), {}).format(value);
  return formatCompactAmount(value, {
    steps: [
      ["B", 1],
      ["M", 1],
      ["K", 1],
    ],
  });
}

/** Millions, billions and trillions with two fraction digits; smaller values as `formatCompact`. */
export function formatCompactLarge(value: number | null | undefined): string {
  if (isShowable(value) && Math.abs(value) < 1e6) return formatCompact(value);
  return formatCompactAmount(value, {
    steps: [
      ["T", 2],
      ["B", 2],
      ["M", 2],
    ],
  });
}

/** Fraction digits for a price of that asset type. */
export function pricePrecision(assetType: string, price?: number | null, currency?: string | null): number {
  const zeroDecimal = typeof currency === "string" && ZERO_DECIMAL_CURRENCIES.has(currency.toUpperCase());
  const known = isShowable(price);
  if (assetType === "FOREX") return zeroDecimal ? 3 : 4;
  if (assetType === "CRYPTO") {
    if (!known) return 2;
    return price < 0.01 ? 6 : price < 1 ? 4 : 2;
  }
  if (zeroDecimal) return 0;
  if (!known) return 2;
  return price < 0.1 ? 4 : price < 1 ? 3 : 2;
}

/** The text colour class of a change. */
export function changeColorClass(
  value: number | null | undefined,
): "text-green" | "text-red" | "text-fg-muted" {
  if (!isShowable(value) || value === 0) return "text-fg-muted";
  return value > 0 ? "text-green" : "text-red";
}

export interface Change {
  change: number;
  changePercent: number;
}

export function computeChange(current: number, previous: number): Change {
  const change = current - previous;
  return { change, changePercent: previous === 0 ? 0 : (change / previous) * 100 };
}

export type ClassValue =
  | string
  | number
  | null
  | undefined
  | boolean
  | ClassDictionary
  | readonly ClassValue[];
export type ClassDictionary = Readonly<Record<string, unknown>>;

/** The truthy class values joined with blanks; lists flattened, objects give their truthy keys. */
export function classNames(...values: readonly ClassValue[]): string {
  const out: string[] = [];
  const add = (value: ClassValue): void => {
    if (!value) return;
    if (typeof value === "string" || typeof value === "number") out.push(String(value));
    else if (Array.isArray(value)) for (const item of value) add(item);
    else if (typeof value === "object") {
      for (const [name, on] of Object.entries(value)) if (on) out.push(name);
    }
  };
  for (const value of values) add(value);
  return out.join(" ");
}
