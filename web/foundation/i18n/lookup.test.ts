// @vitest-environment node
import { beforeAll, describe, expect, it } from "vitest";
import { loadAllDictionaries } from "../../test/dictionaries";
import { TRANSLATIONS, type TranslationKey } from "./dictionaries";
import { AREAS } from "./dictionaries/areas";
import { lookupTranslation } from "./lookup";
import { translate } from "./translate";
import { type DictionaryShape, type DictionaryTree, type TranslationSet, UI_LOCALES } from "./types";

beforeAll(loadAllDictionaries);

const fixture: TranslationSet = {
  en: {
    a: { b: "English b", only: "English only", placeholder: "Installing update... {progress}%" },
    twice: "{x} and {x}, {missing}",
  },
  de: { a: { b: "Deutsch b", only: { nested: "not a text here" } } },
};

describe("lookupTranslation", () => {
  it.each([
    ["a.b", "de", undefined, "Deutsch b"],
    ["a.b", "fr", undefined, "English b"],
    ["a.only", "de", undefined, "English only"],
    ["a", "en", undefined, "a"],
    ["a.b.c", "en", undefined, "a.b.c"],
    ["nowhere.at.all", "de", undefined, "nowhere.at.all"],
    ["a.placeholder", "en", { progress: 40 }, "Installing update... 40%"],
    ["twice", "en", { x: "$1 $&" }, "$1 $& and $1 $&, {missing}"],
    ["constructor", "en", undefined, "constructor"],
    ["__proto__.toString", "en", undefined, "__proto__.toString"],
    ["a.b", "__proto__", undefined, "English b"],
  ] as const)("%s in %s", (key, locale, params, expected) => {
    expect(lookupTranslation(fixture, locale, key, params)).toBe(expected);
  });

  it("uses the product dictionaries: German text, English fallback, unknown key", () => {
    expect(lookupTranslation(TRANSLATIONS, "de", "g8.retry")).toBe("Erneut versuchen");
    expect(lookupTranslation(TRANSLATIONS, "de", "chat.welcome.tagline")).toBe(
      lookupTranslation(TRANSLATIONS, "en", "chat.welcome.tagline"),
    );
    expect(lookupTranslation(TRANSLATIONS, "es", "chat.welcome.tagline")).not.toBe(
      lookupTranslation(TRANSLATIONS, "en", "chat.welcome.tagline"),
    );
    expect(lookupTranslation(TRANSLATIONS, "de", "portfolio")).toBe("portfolio");
  });

  it("checks keys at compile time", () => {
    // @ts-expect-error a key that is not in the English dictionary does not compile
    expect(translate("g8.noSuchKey")).toBe("g8.noSuchKey");
    const key: TranslationKey = "system.widgetError";
    expect(translate(key)).toBe("Widget error");
    const english = { a: { b: "b", c: "c" } };
    // @ts-expect-error a translation missing a key does not compile
    const missing: DictionaryShape<typeof english> = { a: { b: "x" } };
    // @ts-expect-error a translation with a stray key does not compile
    const stray: DictionaryShape<typeof english> = { a: { b: "x", c: "y", d: "z" } };
    expect([missing, stray]).toHaveLength(2);
  });
});

function leaves(tree: DictionaryTree, prefix = ""): string[] {
  return Object.entries(tree).flatMap(([name, value]) =>
    typeof value === "string" ? [`${prefix}${name}`] : leaves(value, `${prefix}${name}.`),
  );
}

describe("dictionaries", () => {
  it("no two areas define the same text", () => {
    const seen = AREAS.flatMap((area) => leaves(area.en));
    expect(seen.filter((key, index) => seen.indexOf(key) !== index)).toEqual([]);
  });

  it("each language loads the texts of every listed area, and of no other", () => {
    for (const locale of UI_LOCALES) {
      const listed = AREAS.flatMap((area) => leaves(area[locale])).sort();
      expect(leaves(TRANSLATIONS[locale]).sort()).toEqual(listed);
    }
  });

  it("Spanish has every English key; German and French lack only the welcome tagline", () => {
    const english = leaves(TRANSLATIONS.en).sort();
    expect(leaves(TRANSLATIONS.es).sort()).toEqual(english);
    for (const locale of ["de", "fr"] as const) {
      const translated = new Set(leaves(TRANSLATIONS[locale]));
      expect(english.filter((key) => !translated.has(key))).toEqual(["chat.welcome.tagline"]);
    }
  });

  it("every text keeps the placeholders of its English text", () => {
    const placeholders = (text: string) => [...text.matchAll(/\{[A-Za-z_]\w*\}/g)].map((m) => m[0]).sort();
    for (const locale of ["es", "de", "fr"] as const) {
      for (const key of leaves(TRANSLATIONS[locale])) {
        expect(placeholders(lookupTranslation(TRANSLATIONS, locale, key)), `${locale} ${key}`).toEqual(
          placeholders(lookupTranslation(TRANSLATIONS, "en", key)),
        );
      }
    }
  });
});
