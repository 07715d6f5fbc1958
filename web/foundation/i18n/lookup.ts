import type { DictionaryTree, TranslationParams, TranslationSet } from "./types";

function textAt(dictionary: DictionaryTree | undefined, segments: readonly string[]): string | undefined {
  let node: string | DictionaryTree | undefined = dictionary;
  for (const segment of segments) {
    // Own properties only: a key such as "constructor" or "__proto__" must not reach the prototype.
    if (node === undefined || typeof node === "string" || !Object.hasOwn(node, segment)) return undefined;
    node = node[segment];
  }
  return typeof node === "string" ? node : undefined;
}

/** Replaces every "{name}" with its value, taken literally; placeholders without a value stay. */
export function fillPlaceholders(text: string, params: TranslationParams): string {
  let out = text;
  for (const [name, value] of Object.entries(params)) {
    out = out.split(`{${name}}`).join(String(value));
  }
  return out;
}

/**
 * The text at the dotted `key` in `locale`'s dictionary, else in English, else the key itself;
 * only a path that ends at a text counts (a section gives the key). `params` fill "{name}".
 */
export function lookupTranslation(
  dictionaries: TranslationSet,
  locale: string,
  key: string,
  params?: TranslationParams,
): string {
  const segments = key.split(".");
  const own = Object.hasOwn(dictionaries, locale) ? dictionaries[locale] : undefined;
  const text = textAt(own, segments) ?? textAt(dictionaries.en, segments);
  if (text === undefined) return key;
  return params ? fillPlaceholders(text, params) : text;
}
