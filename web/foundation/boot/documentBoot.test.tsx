import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { deferred, hasSettled } from "../../test/deferred";
import { BootScreen } from "../ui/BootScreen";
import {
  bootAfterDocumentPaint,
  DOCUMENT_BOOT_SCREEN,
  retireDocumentBootScreen,
  STYLESHEET_WAIT_MS,
} from "./documentBoot";
import { LAZY_RELOAD_KEY } from "./reloadOnce";

const pageShell = readFileSync(resolve(import.meta.dirname, "../../index.html"), "utf8");

/** The page shell's body, as the browser has it before any script runs. */
function loadShellBody() {
  document.body.innerHTML = new DOMParser().parseFromString(pageShell, "text/html").body.innerHTML;
}

const documentScreen = () => document.querySelector(`[${DOCUMENT_BOOT_SCREEN}]`);

afterEach(() => {
  document.body.innerHTML = "";
  for (const link of document.head.querySelectorAll("link")) link.remove();
  vi.useRealTimers();
});

describe("the document's boot screen", () => {
  it("draws the boot screen's spinner and keeps its text's line, outside the page's root", () => {
    loadShellBody();
    const shown = documentScreen();
    // After the root, whose content hides it (#root:not(:empty) + ...).
    expect(shown?.parentElement).toBe(document.body);
    expect(shown?.previousElementSibling).toBe(document.getElementById("root"));
    expect(document.getElementById("root")?.childNodes).toHaveLength(0);
    const { getByTestId } = render(<BootScreen context="session-restore" onRetry={async () => {}} />);
    const own = getByTestId("boot-screen").querySelector("svg")?.cloneNode(true) as SVGElement;
    // The document draws it by its own rules rather than the stylesheet's classes.
    own.removeAttribute("class");
    expect(shown?.querySelector("svg")?.outerHTML).toBe(own.outerHTML);
    // Nothing moves when the page's own screen comes with its text.
    expect(shown?.querySelector("p")?.textContent).toBe("\u00a0");
  });

  it("goes only once a frame has rendered after the page's first render", async () => {
    loadShellBody();
    const frame = deferred();
    const retired = retireDocumentBootScreen(() => frame.promise);
    expect(await hasSettled(retired)).toBe(false);
    expect(documentScreen()).not.toBeNull();
    frame.resolve();
    await retired;
    expect(documentScreen()).toBeNull();
    expect(document.getElementById("root")).not.toBeNull();
  });
});

describe("bootAfterDocumentPaint", () => {
  const reloadEnvironment = () => {
    const values = new Map<string, string>();
    const storage = {
      getItem: (key: string) => values.get(key) ?? null,
      setItem: (key: string, value: string) => void values.set(key, value),
      removeItem: (key: string) => void values.delete(key),
    } as Storage;
    return { storage: () => storage, reload: vi.fn(), values };
  };

  it("loads the boot modules only once the document's frame has rendered", async () => {
    const painted = deferred();
    const load = vi.fn(async () => ({}));
    const booted = bootAfterDocumentPaint(load, { whenPainted: () => painted.promise });
    expect(await hasSettled(booted)).toBe(false);
    expect(load).not.toHaveBeenCalled();
    painted.resolve();
    await booted;
    expect(load).toHaveBeenCalledTimes(1);
  });

  describe("the page's stylesheet", () => {
    const sheet = () => document.head.querySelector<HTMLLinkElement>('link[rel="stylesheet"]');

    it("is fetched at once for print, and applied only after the first frame, before the boot modules", async () => {
      const painted = deferred();
      const load = vi.fn(async () => sheet()?.media);
      const booted = bootAfterDocumentPaint(load, {
        stylesheet: "/assets/styles-s.css",
        whenPainted: () => painted.promise,
      });
      expect(sheet()?.getAttribute("href")).toBe("/assets/styles-s.css");
      expect(sheet()?.media).toBe("print");
      sheet()?.dispatchEvent(new Event("load"));
      expect(await hasSettled(booted)).toBe(false);
      expect(sheet()?.media).toBe("print");
      painted.resolve();
      await booted;
      expect(load).toHaveBeenCalledTimes(1);
      expect(await load.mock.results[0]?.value).toBe("all");
    });

    it.each([
      ["once it has failed", (link: HTMLLinkElement) => link.dispatchEvent(new Event("error"))],
      ["after the longest wait when it never comes", () => vi.advanceTimersByTime(STYLESHEET_WAIT_MS)],
    ])("lets the page boot without it %s", async (_case, settle) => {
      vi.useFakeTimers();
      const warned = vi.spyOn(console, "warn").mockImplementation(() => {});
      const load = vi.fn(async () => ({}));
      const booted = bootAfterDocumentPaint(load, { stylesheet: "/s.css", whenPainted: async () => {} });
      vi.advanceTimersByTime(STYLESHEET_WAIT_MS - 1);
      expect(await hasSettled(booted)).toBe(false);
      settle(sheet() as HTMLLinkElement);
      await booted;
      expect(load).toHaveBeenCalledTimes(1);
      expect(warned.mock.calls.length > 0).toBe(_case === "once it has failed");
    });
  });

  it.each([
    ["a module that throws as it is evaluated", new Error("boom"), false],
    ["a fetch that fails again after its reload", new TypeError("Importing a module script failed."), true],
  ])("takes the document's boot screen down for %s", async (_case, failure, reloadedBefore) => {
    loadShellBody();
    const env = reloadEnvironment();
    if (reloadedBefore) env.values.set(LAZY_RELOAD_KEY, "1");
    const logged = vi.spyOn(console, "error").mockImplementation(() => {});
    await bootAfterDocumentPaint(() => Promise.reject(failure), { whenPainted: async () => {}, reload: env });
    expect(documentScreen()).toBeNull();
    expect(document.getElementById("root")).not.toBeNull();
    expect(env.reload).not.toHaveBeenCalled();
    expect(logged).toHaveBeenCalledWith("[boot] the page could not start", failure);
  });

  it("reloads the page once on a first failed fetch, the boot screen staying meanwhile", async () => {
    loadShellBody();
    const env = reloadEnvironment();
    const booted = bootAfterDocumentPaint(
      () => Promise.reject(new TypeError("Failed to fetch dynamically imported module: /assets/main-x.js")),
      { whenPainted: async () => {}, reload: env },
    );
    await vi.waitFor(() => expect(env.reload).toHaveBeenCalledTimes(1));
    expect(await hasSettled(booted)).toBe(false);
    expect(env.values.get(LAZY_RELOAD_KEY)).toBe("1");
    expect(documentScreen()).not.toBeNull();
  });
});
