// A lazily loaded screen first renders with the texts of the user's language, loaded on demand:
// never with the English fallback or a bare key, and without the other languages.
import { render, screen } from "@testing-library/react";
import { Suspense } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../../test/deferred";

type Boot = typeof import("./index");
type I18n = typeof import("../i18n");

// Fresh modules: the page test set-up loads every dictionary into the modules it has seen.
async function freshModules(browserLanguage: string): Promise<{ boot: Boot; i18n: I18n }> {
  vi.spyOn(navigator, "language", "get").mockReturnValue(browserLanguage);
  vi.resetModules();
  const i18n = await import("../i18n");
  const boot = await import("./index");
  return { boot, i18n };
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe("lazyScreen", () => {
  it.each([
    ["de-DE", "de", "Erneut versuchen", ["es", "fr"]],
    ["fr-CA", "fr", "Réessayer", ["es", "de"]],
    ["en-US", "en", "Retry", ["es", "de", "fr"]],
  ] as const)("in %s shows %s texts from its first render on", async (browser, locale, retry, unloaded) => {
    const { boot, i18n } = await freshModules(browser);
    expect(i18n.getLocale()).toBe(locale);
    const painted = deferred();
    const shown: string[] = [];
    function Screen() {
      const text = i18n.useT()("g8.retry");
      shown.push(text);
      return <p>{text}</p>;
    }
    const load = vi.fn(async () => ({ Screen }));
    const Lazy = boot.lazyScreen(load, (m) => m.Screen, {
      module: "test-screen",
      whenPainted: () => painted.promise,
    });
    render(
      <Suspense fallback={<p>waiting</p>}>
        <Lazy />
      </Suspense>,
    );
    expect(screen.getByText("waiting")).toBeInTheDocument();
    // Nothing is asked for before the boot screen has painted.
    await Promise.resolve();
    expect(load).not.toHaveBeenCalled();
    expect(i18n.isDictionaryLoaded("en")).toBe(false);

    painted.resolve();
    expect(await screen.findByText(retry)).toBeInTheDocument();
    expect(new Set(shown)).toEqual(new Set([retry]));
    expect(i18n.isDictionaryLoaded(locale)).toBe(true);
    expect(i18n.isDictionaryLoaded("en")).toBe(true);
    for (const other of unloaded) expect(i18n.isDictionaryLoaded(other)).toBe(false);
  });
});
