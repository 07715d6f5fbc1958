export {
  type EnglishDictionary,
  isDictionaryLoaded,
  loadDictionaries,
  TRANSLATIONS,
  type TranslationKey,
} from "./dictionaries";
export {
  AI_LANGUAGE_KEY,
  AI_LANGUAGES,
  type AiLanguage,
  aiAnswerLanguage,
  getAiLanguage,
  getLocale,
  LOCALE_OVERRIDE_KEY,
  type LocaleState,
  resolveUiLocale,
  setAiLanguage,
  setLocaleOverride,
  subscribeLocaleChanges,
  useLocaleStore,
  useResolvedLocale,
} from "./localeStore";
export { fillPlaceholders, lookupTranslation } from "./lookup";
export { type Localized, localized, type TranslateFn, translate, useLocalized, useT } from "./translate";
export {
  type DictionaryShape,
  type DictionaryTree,
  type InlineText,
  isUiLocale,
  type LeafKeys,
  type TranslationParams,
  type TranslationSet,
  UI_LOCALES,
  type UiLocale,
  type WithoutPath,
} from "./types";
