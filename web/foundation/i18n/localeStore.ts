import { useSyncExternalStore } from "react";
import { create } from "zustand";
import { isDictionaryLoaded, loadDictionary } from "./dictionaries";
import { isUiLocale, type UiLocale } from "./types";

export const LOCALE_OVERRIDE_KEY = "zuvo:locale-override";
export const AI_LANGUAGE_KEY = "zuvo:ai-language";

/** Languages the AI may answer in; "auto" follows the interface. */
export const AI_LANGUAGES = [
  "auto",
  "en",
  "es",
  "pt",
  "fr",
  "de",
  "it",
  "nl",
  "ja",
  "ko",
  "zh",
  "hi",
  "tr",
] as const;
export type AiLanguage = (typeof AI_LANGUAGES)[number];

function isAiLanguage(value: unknown): value is AiLanguage {
  return typeof value === "string" && (AI_LANGUAGES as readonly string[]).includes(value);
}

// Storage can be refused by the browser (privacy modes); a preference then simply reads as absent.
function readStored(key: string): string | null {
  try {
    return globalThis.localStorage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function writeStored(key: string, value: string | null): void {
  try {
    if (value === null) globalThis.localStorage?.removeItem(key);
    else globalThis.localStorage?.setItem(key, value);
  } catch (error) {
    console.warn("[i18n] could not store", key, error);
  }
}

function browserLanguage(): string | undefined {
  const language = globalThis.navigator?.language;
  return typeof language === "string" && language !== "" ? language : undefined;
}

function storedOverride(): UiLocale | null {
  const stored = readStored(LOCALE_OVERRIDE_KEY);
  return isUiLocale(stored) ? stored : null;
}

/** The UI locale: the override, else the browser's language by its first two letters, else "en". */
function computeUiLocale(): UiLocale {
  const override = storedOverride();
  if (override) return override;
  const prefix = browserLanguage()?.toLowerCase().slice(0, 2);
  return prefix === "es" || prefix === "de" || prefix === "fr" ? prefix : "en";
}

const subscribers = new Set<() => void>();

/** Calls `listener` whenever the locale override or the AI language is changed here. */
export function subscribeLocaleChanges(listener: () => void): () => void {
  subscribers.add(listener);
  return () => {
    subscribers.delete(listener);
  };
}

function notifyLocaleChange(): void {
  for (const listener of [...subscribers]) listener();
}

let resolvedCache: string | null = null;

/** The override, else the browser's language tag exactly as given ("pt-BR"), else "en". */
export function resolveUiLocale(): string {
  resolvedCache ??= storedOverride() ?? browserLanguage() ?? "en";
  return resolvedCache;
}

/** `resolveUiLocale` as a hook. */
export function useResolvedLocale(): string {
  return useSyncExternalStore(subscribeLocaleChanges, resolveUiLocale, () => "en");
}

/** "auto" follows the browser again; a locale is stored as the user's choice. */
export function setLocaleOverride(value: UiLocale | "auto"): void {
  writeStored(LOCALE_OVERRIDE_KEY, value === "auto" ? null : value);
  resolvedCache = null;
  notifyLocaleChange();
}

/** The stored AI answer language; anything unknown reads as "auto". */
export function getAiLanguage(): AiLanguage {
  const stored = readStored(AI_LANGUAGE_KEY);
  return isAiLanguage(stored) ? stored : "auto";
}

export function setAiLanguage(value: AiLanguage): void {
  writeStored(AI_LANGUAGE_KEY, value === "auto" ? null : value);
  notifyLocaleChange();
}

/** The language the chat asks the AI to answer in. */
export function aiAnswerLanguage(uiLocale: UiLocale): Exclude<AiLanguage, "auto"> {
  const chosen = getAiLanguage();
  return chosen === "auto" ? uiLocale : chosen;
}

export interface LocaleState {
  locale: UiLocale;
  setLocale: (locale: UiLocale) => void;
}

export const useLocaleStore = create<LocaleState>()((set) => ({
  locale: computeUiLocale(),
  setLocale: (locale) => set({ locale }),
}));

// A language whose dictionary has not loaded yet takes over once it has, so the screen never shows
// its English fallback in between.
subscribeLocaleChanges(() => {
  const next = computeUiLocale();
  if (next === useLocaleStore.getState().locale) return;
  const take = () => {
    if (computeUiLocale() === next) useLocaleStore.setState({ locale: next });
  };
  if (isDictionaryLoaded(next)) take();
  else
    loadDictionary(next).then(take, (error: unknown) => {
      console.warn("[i18n] the texts of", next, "could not be loaded", error);
    });
});

/** The current UI locale. */
export function getLocale(): UiLocale {
  return useLocaleStore.getState().locale;
}
