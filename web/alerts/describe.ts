// The sentences of an alert rule: one line for previews, rows, toasts and notification bodies, and
// the title and body of its desktop notification, in the four interface languages.
import { getLocale, type InlineText, isUiLocale, localized, type UiLocale } from "../foundation/i18n";
import type { AlertOperator, AlertRule } from "./types";

const NUMBER_TAGS: Readonly<Record<UiLocale, string>> = {
  en: "en-US",
  es: "es-ES",
  de: "de-DE",
  fr: "fr-FR",
};

function uiLocaleOf(locale: string): UiLocale {
  const language = locale.slice(0, 2).toLowerCase();
  return isUiLocale(language) ? language : "en";
}

/** The locale tag numbers and times of a rule are shown in ("en-US" for anything but es, de, fr). */
export function alertLocaleTag(locale: string): string {
  return NUMBER_TAGS[uiLocaleOf(locale)];
}

/** Tiny levels keep four significant digits; others four decimals below 10 and two from 10 up. */
export function formatThreshold(threshold: number, locale: string): string {
  const size = Math.abs(threshold);
  const options: Intl.NumberFormatOptions =
    size > 0 && size < 0.01 ? { maximumSignificantDigits: 4 } : { maximumFractionDigits: size < 10 ? 4 : 2 };
  return new Intl.NumberFormat(alertLocaleTag(locale), options).format(threshold);
}

type Sentence = (symbol: string, value: string) => string;

const SENTENCES: Readonly<Record<AlertOperator, InlineText<Sentence>>> = {
  GT: {
    en: (s, n) => `Alert when ${s} > $${n}`,
    es: (s, n) => `Alerta cuando ${s} > $${n}`,
    de: (s, n) => `Alarm, wenn ${s} > $${n}`,
    fr: (s, n) => `Alerte quand ${s} > $${n}`,
  },
  LT: {
    en: (s, n) => `Alert when ${s} < $${n}`,
    es: (s, n) => `Alerta cuando ${s} < $${n}`,
    de: (s, n) => `Alarm, wenn ${s} < $${n}`,
    fr: (s, n) => `Alerte quand ${s} < $${n}`,
  },
  CROSSES_UP: {
    en: (s, n) => `Alert when ${s} crosses $${n} up`,
    es: (s, n) => `Alerta cuando ${s} cruce $${n} al alza`,
    de: (s, n) => `Alarm, wenn ${s} $${n} nach oben kreuzt`,
    fr: (s, n) => `Alerte quand ${s} franchit $${n} à la hausse`,
  },
  CROSSES_DN: {
    en: (s, n) => `Alert when ${s} crosses $${n} down`,
    es: (s, n) => `Alerta cuando ${s} cruce $${n} a la baja`,
    de: (s, n) => `Alarm, wenn ${s} $${n} nach unten kreuzt`,
    fr: (s, n) => `Alerte quand ${s} franchit $${n} à la baisse`,
  },
  CHANGE_GT: {
    en: (s, n) => `Alert when ${s} day change > ${n}%`,
    es: (s, n) => `Alerta cuando el cambio diario de ${s} > ${n}%`,
    de: (s, n) => `Alarm, wenn die Tagesänderung von ${s} > ${n}%`,
    fr: (s, n) => `Alerte quand la variation du jour de ${s} > ${n}%`,
  },
  CHANGE_LT: {
    en: (s, n) => `Alert when ${s} day change < ${n}%`,
    es: (s, n) => `Alerta cuando el cambio diario de ${s} < ${n}%`,
    de: (s, n) => `Alarm, wenn die Tagesänderung von ${s} < ${n}%`,
    fr: (s, n) => `Alerte quand la variation du jour de ${s} < ${n}%`,
  },
};

const TITLES: InlineText<(symbol: string) => string> = {
  en: (s) => `${s} alert`,
  es: (s) => `Alerta de ${s}`,
  de: (s) => `${s}-Alarm`,
  fr: (s) => `Alerte ${s}`,
};

export type DescribedRule = Pick<AlertRule, "symbol" | "operator" | "threshold"> & {
  message?: string | null;
};

/** One sentence for the rule, with the trimmed memo after " — " when there is one. */
export function describeAlertRule(rule: DescribedRule, locale: string = getLocale()): string {
  const ui = uiLocaleOf(locale);
  const sentence = localized(SENTENCES[rule.operator], ui)(
    rule.symbol.toUpperCase(),
    formatThreshold(rule.threshold, ui),
  );
  const memo = typeof rule.message === "string" ? rule.message.trim() : "";
  return memo === "" ? sentence : `${sentence} — ${memo}`;
}

export interface NotificationText {
  title: string;
  body: string;
}

/** Title and body of the desktop notification for a fired rule. */
export function alertNotificationText(rule: DescribedRule, locale: string = getLocale()): NotificationText {
  const ui = uiLocaleOf(locale);
  return { title: localized(TITLES, ui)(rule.symbol.toUpperCase()), body: describeAlertRule(rule, ui) };
}
