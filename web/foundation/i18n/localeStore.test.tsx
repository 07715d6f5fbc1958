import { act, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { loadAllDictionaries } from "../../test/dictionaries";
import type { UiLocale } from "./types";

type LocaleModule = typeof import("./index");

// The store reads storage and the browser language once, when the module loads; every language's
// texts are there unless the test says which alone.
async function loadWith(
  stored: Record<string, string>,
  browserLanguage: string,
  dictionaries?: readonly UiLocale[],
): Promise<LocaleModule> {
  for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
  vi.spyOn(navigator, "language", "get").mockReturnValue(browserLanguage);
  vi.resetModules();
  const i18n = await import("./index");
  if (dictionaries) await Promise.all(dictionaries.map(i18n.loadDictionaries));
  else await loadAllDictionaries();
  return i18n;
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe("initial UI locale", () => {
  it.each([
    [{}, "de-AT", "de", "de-AT"],
    [{}, "ES", "es", "ES"],
    [{}, "pt-BR", "en", "pt-BR"],
    [{}, "", "en", "en"],
    [{ "zuvo:locale-override": "fr" }, "de-DE", "fr", "fr"],
    [{ "zuvo:locale-override": "klingon" }, "de-DE", "de", "de-DE"],
    [{ "zuvo:locale-override": '"fr"' }, "es-MX", "es", "es-MX"],
    [{ "zuvo:locale-override": "" }, "fr-CA", "fr", "fr-CA"],
  ])("stored %j, browser %s", async (stored, browser, locale, resolved) => {
    const i18n = await loadWith(stored, browser);
    expect(i18n.getLocale()).toBe(locale);
    expect(i18n.resolveUiLocale()).toBe(resolved);
  });
});

describe("AI answer language", () => {
  it.each([
    [undefined, "de", "auto", "de"],
    ["ja", "en", "ja", "ja"],
    ["auto", "fr", "auto", "fr"],
    ["JA", "es", "auto", "es"],
    ["{broken", "en", "auto", "en"],
  ] as const)("stored %s with UI %s", async (stored, ui, chosen, sent) => {
    const i18n = await loadWith(stored === undefined ? {} : { "zuvo:ai-language": stored }, "en-US");
    expect(i18n.getAiLanguage()).toBe(chosen);
    expect(i18n.aiAnswerLanguage(ui)).toBe(sent);
  });

  it("a Brazilian browser without override: UI en, resolved tag kept, AI follows UI", async () => {
    const i18n = await loadWith({}, "pt-BR");
    expect(i18n.getLocale()).toBe("en");
    expect(i18n.resolveUiLocale()).toBe("pt-BR");
    expect(i18n.aiAnswerLanguage(i18n.getLocale())).toBe("en");
  });

  it("setAiLanguage stores a choice, auto removes it, and subscribers hear both", async () => {
    const i18n = await loadWith({}, "en-US");
    const heard = vi.fn();
    const stop = i18n.subscribeLocaleChanges(heard);
    i18n.setAiLanguage("ko");
    expect(localStorage.getItem("zuvo:ai-language")).toBe("ko");
    i18n.setAiLanguage("auto");
    expect(localStorage.getItem("zuvo:ai-language")).toBeNull();
    stop();
    i18n.setAiLanguage("tr");
    expect(heard).toHaveBeenCalledTimes(2);
  });
});

describe("setLocaleOverride", () => {
  it("persists the override, updates the store and components, and auto follows the browser again", async () => {
    const i18n = await loadWith({}, "es-ES");
    const { useT, useResolvedLocale } = i18n;
    function Probe() {
      const t = useT();
      return (
        <p>
          {t("g8.retry")} / {useResolvedLocale()}
        </p>
      );
    }
    render(<Probe />);
    expect(screen.getByText("Reintentar / es-ES")).toBeInTheDocument();

    act(() => i18n.setLocaleOverride("de"));
    expect(localStorage.getItem("zuvo:locale-override")).toBe("de");
    expect(i18n.getLocale()).toBe("de");
    expect(screen.getByText("Erneut versuchen / de")).toBeInTheDocument();

    act(() => i18n.setLocaleOverride("auto"));
    expect(localStorage.getItem("zuvo:locale-override")).toBeNull();
    expect(i18n.getLocale()).toBe("es");
    expect(screen.getByText("Reintentar / es-ES")).toBeInTheDocument();
  });

  it("switches to a language whose texts are still loading only once they are there", async () => {
    const i18n = await loadWith({}, "es-ES", ["es"]);
    const shown: string[] = [];
    function Probe() {
      const text = i18n.useT()("g8.retry");
      shown.push(text);
      return <p>{text}</p>;
    }
    render(<Probe />);
    expect(screen.getByText("Reintentar")).toBeInTheDocument();

    act(() => i18n.setLocaleOverride("de"));
    expect(i18n.getLocale()).toBe("es");
    expect(i18n.isDictionaryLoaded("de")).toBe(false);
    expect(await screen.findByText("Erneut versuchen")).toBeInTheDocument();
    expect(i18n.getLocale()).toBe("de");
    expect(new Set(shown)).toEqual(new Set(["Reintentar", "Erneut versuchen"]));
  });

  it("a change made by another window is not picked up without a reload", async () => {
    const i18n = await loadWith({}, "en-US");
    expect(i18n.resolveUiLocale()).toBe("en-US");
    localStorage.setItem("zuvo:locale-override", "fr");
    expect(i18n.getLocale()).toBe("en");
    expect(i18n.resolveUiLocale()).toBe("en-US");
  });
});

describe("localized", () => {
  it.each([
    ["de", "Schließen"],
    ["fr", "Close"],
    ["__proto__", "Close"],
  ] as const)("in %s", async (locale, expected) => {
    const i18n = await loadWith({}, "en-US");
    const texts = { en: "Close", de: "Schließen" };
    // Service data or a bad caller could hand any text as locale.
    expect(i18n.localized(texts, locale as "de")).toBe(expected);
  });

  it("follows the current locale by default", async () => {
    const i18n = await loadWith({ "zuvo:locale-override": "es" }, "en-US");
    expect(i18n.localized({ en: "Close", es: "Cerrar" })).toBe("Cerrar");
    expect(i18n.translate("g8.retry")).toBe("Reintentar");
  });
});
