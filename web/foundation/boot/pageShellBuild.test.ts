// @vitest-environment node
import { describe, expect, it } from "vitest";
import {
  type BuiltChunk,
  bootPreloadLinks,
  chunkGroups,
  languageChunk,
  libraryPreloadLinks,
} from "./pageShellBuild";

/** The group a module lands in: the first group by priority whose test takes it. */
function groupOf(id: string): string | null {
  const groups = [...chunkGroups()].sort((a, b) => b.priority - a.priority);
  for (const group of groups) {
    if (typeof group.name === "function") {
      const name = group.name(id);
      if (name) return name;
    } else if (group.test?.test(id)) return group.name;
  }
  return null;
}

describe("chunk groups", () => {
  it.each([
    ["/app/node_modules/dockview-core/dist/esm/index.js", "docking-layout"],
    ["/app/node_modules/dockview-react/dist/esm/index.js", "docking-layout"],
    ["/app/node_modules/@firebase/messaging/dist/esm/index.esm.js", "push-analytics"],
    ["/app/node_modules/firebase/app/dist/esm/index.esm.js", "push-analytics"],
    ["/app/node_modules/@sentry/browser/build/npm/esm/index.js", "crash-reporting"],
    ["/app/node_modules/@sentry-internal/browser-utils/build/esm/index.js", "crash-reporting"],
    ["/app/node_modules/lightweight-charts/dist/lightweight-charts.production.mjs", "charts"],
    ["/app/node_modules/react/cjs/react.production.js", "react"],
    ["/app/node_modules/react-dom/cjs/react-dom-client.production.js", "react"],
    ["/app/node_modules/posthog-js/dist/module.js", null],
    ["/app/web/foundation/i18n/dictionaries/chat/de.ts", "texts-de"],
    ["/app/web/foundation/i18n/languages/fr.ts", "texts-fr"],
    ["/app/web/foundation/i18n/dictionaries/chat/index.ts", null],
    ["/app/web/foundation/i18n/dictionaries/index.ts", null],
    ["/app/web/workspace/AppShell.tsx", null],
  ])("%s goes to %s", (id, group) => {
    expect(groupOf(id)).toBe(group);
  });

  it("names only language files", () => {
    expect(languageChunk("/app/web/foundation/i18n/dictionaries/chat/en.ts")).toBe("texts-en");
    expect(languageChunk("/app/web/chat/en.ts")).toBeNull();
  });
});

describe("library preload links", () => {
  const chunk = (name: string, fileName: string, isEntry = false): BuiltChunk => ({
    type: "chunk",
    name,
    fileName,
    isEntry,
  });
  const outputs = [
    chunk("index", "assets/index-a.js", true),
    chunk("charts", "assets/charts-c.js"),
    chunk("crash-reporting", "assets/crash-reporting-s.js"),
    { type: "asset", name: "docking-layout", fileName: "assets/docking-layout-d.css" },
    chunk("docking-layout", "assets/docking-layout-d.js"),
    chunk("push-analytics", "assets/push-analytics-p.js"),
  ];

  it("links each library chunk the page does not link yet, in a fixed order", () => {
    const html = '<link rel="modulepreload" crossorigin href="/assets/crash-reporting-s.js">';
    expect(libraryPreloadLinks(html, outputs).map((link) => link.attrs.href)).toEqual([
      "/assets/docking-layout-d.js",
      "/assets/push-analytics-p.js",
      "/assets/charts-c.js",
    ]);
    expect(libraryPreloadLinks("", outputs).map((link) => link.attrs)).toContainEqual({
      rel: "modulepreload",
      crossorigin: true,
      href: "/assets/crash-reporting-s.js",
    });
  });

  it("fails the build when a library has no chunk of its own", () => {
    expect(() =>
      libraryPreloadLinks(
        "",
        outputs.filter((o) => o.name !== "charts"),
      ),
    ).toThrow('the library chunk "charts" is missing from the build');
  });
});

describe("boot preload links", () => {
  const chunk = (fileName: string, more: Partial<BuiltChunk> = {}): BuiltChunk => ({
    type: "chunk",
    fileName,
    ...more,
  });
  // The entry imports the wait itself and loads main on demand; main and its imports share some.
  const outputs = [
    chunk("assets/index-e.js", {
      isEntry: true,
      imports: ["assets/wait-w.js"],
      dynamicImports: ["assets/main-m.js"],
      viteMetadata: { importedAssets: new Set(["assets/styles-s.css", "assets/logo-l.svg"]) },
    }),
    chunk("assets/wait-w.js"),
    chunk("assets/main-m.js", {
      imports: ["assets/react-r.js", "assets/i18n-i.js", "assets/index-e.js", "assets/wait-w.js"],
      dynamicImports: ["assets/AppShell-a.js"],
    }),
    chunk("assets/i18n-i.js", { imports: ["assets/react-r.js", "assets/runtime-t.js"] }),
    chunk("assets/react-r.js", { imports: ["assets/runtime-t.js"] }),
    chunk("assets/runtime-t.js"),
    chunk("assets/AppShell-a.js", { imports: ["assets/lib-l.js"] }),
    chunk("assets/lib-l.js"),
    { type: "asset", fileName: "assets/index-e.css" },
  ];

  it("links the boot modules and what they import, each once, nothing the page already links or loads later", () => {
    const html = '<link rel="modulepreload" crossorigin href="/assets/i18n-i.js">';
    expect(bootPreloadLinks(html, outputs).map((link) => link.attrs.href)).toEqual([
      "/assets/main-m.js",
      "/assets/react-r.js",
      "/assets/runtime-t.js",
    ]);
    expect(bootPreloadLinks("", outputs)[0]?.attrs).toEqual({
      rel: "modulepreload",
      crossorigin: true,
      href: "/assets/main-m.js",
    });
  });

  it("preloads the stylesheet the entry fetches only when asked, before the modules", () => {
    expect(bootPreloadLinks("", outputs).some((link) => link.attrs.rel === "preload")).toBe(false);
    const links = bootPreloadLinks("", outputs, { stylesheets: true });
    expect(links.map((link) => link.attrs)).toEqual([
      { rel: "preload", as: "style", crossorigin: true, href: "/assets/styles-s.css" },
      ...bootPreloadLinks("", outputs).map((link) => link.attrs),
    ]);
  });

  it("fails the build when the entry loads no boot modules", () => {
    const alone = [chunk("assets/index-e.js", { isEntry: true, dynamicImports: [] })];
    expect(() => bootPreloadLinks("", alone)).toThrow("the entry chunk loads no boot modules");
  });
});
