import { useCallback, useSyncExternalStore } from "react";
import {
  subscribeDictionaries,
  TRANSLATIONS,
  type TranslationKey,
  translationsSnapshot,
} from "./dictionaries";
import { getLocale, useLocaleStore } from "./localeStore";
import { lookupTranslation } from "./lookup";
import type { InlineText, TranslationParams, UiLocale } from "./types";

export type TranslateFn = (key: TranslationKey, params?: TranslationParams) => string;

/** The text of `key` in the current UI locale, for code outside components. */
export function translate(key: TranslationKey, params?: TranslationParams): string {
  return lookupTranslation(TRANSLATIONS, getLocale(), key, params);
}

/**
 * `t` bound to the current UI locale; the component re-renders when the locale changes, and when a
 * dictionary arrives after it first rendered.
 */
export function useT(): TranslateFn {
  const locale = useLocaleStore((state) => state.locale);
  const dictionaries = useSyncExternalStore(subscribeDictionaries, translationsSnapshot);
  return useCallback(
    (key: TranslationKey, params?: TranslationParams) => lookupTranslation(dictionaries, locale, key, params),
    [locale, dictionaries],
  );
}

/** The entry of an inline text object for `locale` (default: the current one), else its English. */
export function localized<V>(texts: InlineText<V>, locale: UiLocale = getLocale()): V {
  return Object.hasOwn(texts, locale) ? (texts[locale] ?? texts.en) : texts.en;
}

export interface Localized {
  lang: UiLocale;
  L: <V>(texts: InlineText<V>) => V;
}

/** The current locale and `localized` bound to it. */
export function useLocalized(): Localized {
  const lang = useLocaleStore((state) => state.locale);
  const L = useCallback(<V>(texts: InlineText<V>) => localized(texts, lang), [lang]);
  return { lang, L };
}
