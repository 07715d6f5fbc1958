// The value formatters of the bot-portfolio views. Each shows "—" for a missing or non-finite value.
import {
  formatDecimal,
  formatPercentValue,
  formatTimeAgo,
  intlLocaleTag,
  isShowable,
  MISSING_VALUE_TEXT,
  type TimeValue,
} from "../../foundation/format";
import { getLocale } from "../../foundation/i18n";

export const NO_VALUE = "—";

/** US dollars; `compact` shortens millions and thousands to "$2.50M" and "$1.25K". */
export function formatUsd(value: number | null | undefined, options: { compact?: boolean } = {}): string {
  if (!isShowable(value)) return NO_VALUE;
  const locale = getLocale();
  const magnitude = Math.abs(value);
  if (options.compact && magnitude >= 1_000_000) return `$${formatDecimal(value / 1_000_000, locale, 2)}M`;
  if (options.compact && magnitude >= 1_000) return `$${formatDecimal(value / 1_000, locale, 2)}K`;
  return usdFormat(locale, magnitude < 1 ? 4 : 2).format(value);
}

const usdFormats = new Map<string, Intl.NumberFormat>();

/** The locale's US-dollar format with at most `digits` fraction digits, made once per pair. */
function usdFormat(locale: string, digits: number): Intl.NumberFormat {
  const key = `${locale}|${digits}`;
  let format = usdFormats.get(key);
  if (!format) {
    format = new Intl.NumberFormat(intlLocaleTag(locale), {
      style: "currency",
      currency: "USD",
      maximumFractionDigits: digits,
    });
    usdFormats.set(key, format);
  }
  return format;
}

const quantityFormats = new Map<string, Intl.NumberFormat>();

/** A quantity grouped in the locale, with the fraction a crypto holding needs ("0.25", "1,200"). */
export function formatQuantity(value: number | null | undefined): string {
  if (!isShowable(value)) return NO_VALUE;
  const locale = getLocale();
  let format = quantityFormats.get(locale);
  if (!format) {
    format = new Intl.NumberFormat(intlLocaleTag(locale), { maximumFractionDigits: 8 });
    quantityFormats.set(locale, format);
  }
  return format.format(value);
}

/** A value in percent units, signed ("+1.50 %"). */
export function formatSignedPercent(value: number | null | undefined, digits = 2): string {
  if (!isShowable(value)) return NO_VALUE;
  return formatPercentValue(value, getLocale(), true, digits);
}

/** Fixed decimals without grouping. */
export function formatPlainNumber(value: number | null | undefined, digits = 2): string {
  if (!isShowable(value)) return NO_VALUE;
  return value.toFixed(Math.min(20, Math.max(0, Math.trunc(digits))));
}

export function signColorClass(value: number | null | undefined): string {
  if (!isShowable(value) || value === 0) return "text-fg-muted";
  return value > 0 ? "text-green" : "text-red";
}

const STATUS_COLORS: Readonly<Record<string, string>> = {
  ACTIVE: "bg-green",
  PAUSED: "bg-orange",
  HALTED: "bg-red",
  LIQUIDATING: "bg-red",
};

export function botStatusColorClass(status: string | null | undefined): string {
  return (status && STATUS_COLORS[status]) || "bg-fg-dim";
}

/** The short relative time ("5 min. ago"). */
export function formatAgo(isoTime: TimeValue, now: number = Date.now()): string {
  const text = formatTimeAgo(isoTime, getLocale(), now);
  return text === MISSING_VALUE_TEXT ? NO_VALUE : text;
}
