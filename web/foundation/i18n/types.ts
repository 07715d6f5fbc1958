/** The four languages of the user interface. */
export const UI_LOCALES = ["en", "es", "de", "fr"] as const;
export type UiLocale = (typeof UI_LOCALES)[number];

export function isUiLocale(value: unknown): value is UiLocale {
  return typeof value === "string" && (UI_LOCALES as readonly string[]).includes(value);
}

/** A dictionary: nested sections whose leaves are texts. */
export interface DictionaryTree {
  readonly [name: string]: string | DictionaryTree;
}

/** Dictionaries by locale; English is always there and is the fallback. */
export interface TranslationSet {
  readonly en: DictionaryTree;
  readonly [locale: string]: DictionaryTree | undefined;
}

/** Values filled into "{name}" placeholders. */
export type TranslationParams = Readonly<Record<string, string | number>>;

/**
 * The same sections and keys as `T`, every leaf a text. A translation typed with this against the
 * English dictionary fails to compile when it misses a key or has one English does not.
 */
export type DictionaryShape<T> = {
  readonly [K in keyof T]: T[K] extends string ? string : DictionaryShape<T[K]>;
};

/** Every dotted key of a dictionary that ends at a text. */
export type LeafKeys<T, Prefix extends string = ""> = {
  [K in keyof T & string]: T[K] extends string ? `${Prefix}${K}` : LeafKeys<T[K], `${Prefix}${K}.`>;
}[keyof T & string];

/** `T` without the leaf at the dotted path `P` (for the few texts a language leaves to English). */
export type WithoutPath<T, P extends string> = P extends `${infer Head}.${infer Rest}`
  ? { readonly [K in keyof T]: K extends Head ? WithoutPath<T[K], Rest> : T[K] }
  : Omit<T, P>;

/** Texts side by side in the four languages; English is the fallback and always present. */
export type InlineText<V = string> = { readonly en: V } & { readonly [L in Exclude<UiLocale, "en">]?: V };
