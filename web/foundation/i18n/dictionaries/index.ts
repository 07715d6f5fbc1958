import type { DictionaryTree, LeafKeys, UiLocale } from "../types";
import type { AREAS } from "./areas";

type Area = (typeof AREAS)[number];
type UnionToIntersection<U> = (U extends unknown ? (value: U) => void : never) extends (
  value: infer I,
) => void
  ? I
  : never;

/** The complete English dictionary: every key of every area. */
export type EnglishDictionary = UnionToIntersection<Area["en"]>;

/** A dotted key of a text in the English dictionary ("g8.retry"). */
export type TranslationKey = LeafKeys<EnglishDictionary>;

function mergeInto(target: Record<string, string | DictionaryTree>, source: DictionaryTree): void {
  for (const [name, value] of Object.entries(source)) {
    const existing = Object.hasOwn(target, name) ? target[name] : undefined;
    if (typeof value === "string" || existing === undefined || typeof existing === "string") {
      Object.defineProperty(target, name, { value: copyTree(value), enumerable: true, writable: true });
    } else {
      mergeInto(existing as Record<string, string | DictionaryTree>, value);
    }
  }
}

function copyTree(value: string | DictionaryTree): string | DictionaryTree {
  if (typeof value === "string") return value;
  const out: Record<string, string | DictionaryTree> = {};
  mergeInto(out, value);
  return out;
}

function mergeAreas(areas: readonly DictionaryTree[]): DictionaryTree {
  const out: Record<string, string | DictionaryTree> = {};
  for (const area of areas) mergeInto(out, area);
  return out;
}

/*
 * Each language comes in a chunk of its own, loaded when it is first needed: the page's entry
 * carries none, and a user reads only English and their own language. A language's areas are
 * found by their file names, so an area folder needs listing only in ./areas (for its types).
 */
const LANGUAGES: { readonly [L in UiLocale]: () => Promise<{ areas: readonly DictionaryTree[] }> } = {
  en: () => import("../languages/en"),
  es: () => import("../languages/es"),
  de: () => import("../languages/de"),
  fr: () => import("../languages/fr"),
};

const dictionaries: Record<UiLocale, DictionaryTree> = { en: {}, es: {}, de: {}, fr: {} };

/**
 * The four dictionaries, each empty until it has loaded (a lookup then falls back to English, and
 * to the key while English is not there either). German and French leave "chat.welcome.tagline"
 * to English.
 */
export const TRANSLATIONS: { readonly [L in UiLocale]: DictionaryTree } = dictionaries;

// What hooks read: replaced, not changed, when a dictionary arrives.
let snapshot: { readonly [L in UiLocale]: DictionaryTree } = { ...dictionaries };

const loaded = new Set<UiLocale>();
const loading = new Map<UiLocale, Promise<void>>();
const listeners = new Set<() => void>();

/** Whether `locale`'s dictionary is there. */
export function isDictionaryLoaded(locale: UiLocale): boolean {
  return loaded.has(locale);
}

/** Loads `locale`'s dictionary once; a failed load may be tried again. */
export function loadDictionary(locale: UiLocale): Promise<void> {
  if (loaded.has(locale)) return Promise.resolve();
  let pending = loading.get(locale);
  if (!pending) {
    pending = LANGUAGES[locale]().then(
      ({ areas }) => {
        dictionaries[locale] = mergeAreas(areas);
        loaded.add(locale);
        snapshot = { ...dictionaries };
        loading.delete(locale);
        for (const listener of [...listeners]) listener();
      },
      (error: unknown) => {
        loading.delete(locale);
        throw error;
      },
    );
    loading.set(locale, pending);
  }
  return pending;
}

/** English (every lookup's fallback) and `locale`. */
export async function loadDictionaries(locale: UiLocale): Promise<void> {
  await Promise.all([loadDictionary("en"), loadDictionary(locale)]);
}

/** Calls `listener` each time a dictionary has loaded. */
export function subscribeDictionaries(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** The dictionaries as they are now: a new object each time one has loaded (for hooks). */
export function translationsSnapshot(): { readonly [L in UiLocale]: DictionaryTree } {
  return snapshot;
}
