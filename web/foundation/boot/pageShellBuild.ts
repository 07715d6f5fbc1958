// Build-time shape of the page's chunks: the four libraries the page shell preloads each in a chunk
// of its own, React in one of its own (so no library chunk takes it in, which would make the boot
// modules wait for that library), and each language's texts in one chunk (loaded on demand). The
// entry loads the boot modules once the document has painted; the document links them and every
// chunk they import, so they are fetched meanwhile.
import type { Plugin } from "vite";

/** The library chunks of the page shell's module-preload links, by chunk name. */
export const LIBRARY_CHUNKS = {
  "docking-layout": /[\\/]node_modules[\\/]dockview(?:-core|-react)?[\\/]/,
  "push-analytics": /[\\/]node_modules[\\/](?:firebase|@firebase)[\\/]/,
  "crash-reporting": /[\\/]node_modules[\\/]@sentry(?:-internal)?[\\/]/,
  charts: /[\\/]node_modules[\\/](?:lightweight-charts|fancy-canvas)[\\/]/,
} as const;

const REACT = /[\\/]node_modules[\\/](?:react|react-dom|scheduler)[\\/]/;
const LANGUAGE_FILE =
  /[\\/]foundation[\\/]i18n[\\/](?:dictionaries[\\/][^\\/]+|languages)[\\/](en|es|de|fr)\.ts$/;

/** The chunk a language's texts go to ("texts-de"), or null for any other module. */
export function languageChunk(id: string): string | null {
  const locale = LANGUAGE_FILE.exec(id)?.[1];
  return locale ? `texts-${locale}` : null;
}

/** The bundler's chunk groups: higher priorities take their modules first. */
export function chunkGroups() {
  return [
    { name: "react", test: REACT, priority: 3 },
    ...Object.entries(LIBRARY_CHUNKS).map(([name, test]) => ({ name, test, priority: 2 })),
    { name: languageChunk, priority: 1 },
  ];
}

export interface BuiltChunk {
  type: string;
  name?: string;
  fileName: string;
  isEntry?: boolean;
  /** File names of the chunks this one imports statically. */
  imports?: readonly string[];
  /** File names of the chunks this one loads on demand. */
  dynamicImports?: readonly string[];
  /** The files the chunk's modules import by address (the page's stylesheet, for the entry). */
  viteMetadata?: { importedAssets: ReadonlySet<string> };
}

export interface HtmlTag {
  tag: "link";
  attrs: { rel: "modulepreload" | "preload"; as?: "style"; crossorigin: true; href: string };
  injectTo: "head";
}

const preloadLink = (fileName: string): HtmlTag => ({
  tag: "link",
  attrs: { rel: "modulepreload", crossorigin: true, href: `/${fileName}` },
  injectTo: "head",
});

/**
 * Module-preload links for what the entry loads on demand (the boot modules) and every chunk those
 * import statically, the bundler linking only what the entry imports itself. With `stylesheets`, a
 * preload link for each stylesheet the entry fetches (which the boot modules wait for): fetched
 * with the page rather than once the entry runs, a round trip sooner. WebKit holds a page's first
 * frame while a stylesheet it preloads is on its way, so the desktop build, whose files are at
 * hand, goes without. An entry that loads nothing fails the build: the page would never boot.
 */
export function bootPreloadLinks(
  html: string,
  outputs: readonly BuiltChunk[],
  { stylesheets = false } = {},
): HtmlTag[] {
  const chunks = new Map(outputs.filter((o) => o.type === "chunk").map((o) => [o.fileName, o]));
  const entry = [...chunks.values()].find((chunk) => chunk.isEntry);
  if (!entry?.dynamicImports?.length) throw new Error("the entry chunk loads no boot modules");
  const seen = new Set<string>([entry.fileName, ...(entry.imports ?? [])]);
  const queue = [...entry.dynamicImports];
  const links: HtmlTag[] = [];
  for (let fileName = queue.shift(); fileName !== undefined; fileName = queue.shift()) {
    if (seen.has(fileName)) continue;
    seen.add(fileName);
    if (!html.includes(`/${fileName}"`)) links.push(preloadLink(fileName));
    queue.push(...(chunks.get(fileName)?.imports ?? []));
  }
  if (!stylesheets) return links;
  const sheets = [...(entry.viteMetadata?.importedAssets ?? [])].filter((file) => file.endsWith(".css"));
  const sheetLinks = sheets.map(
    (sheet): HtmlTag => ({
      tag: "link",
      attrs: { rel: "preload", as: "style", crossorigin: true, href: `/${sheet}` },
      injectTo: "head",
    }),
  );
  return [...sheetLinks, ...links];
}

/** The page shell's module-preload links for the library chunks; a chunk missing fails the build. */
export function libraryPreloadLinks(html: string, outputs: readonly BuiltChunk[]): HtmlTag[] {
  const links: HtmlTag[] = [];
  for (const name of Object.keys(LIBRARY_CHUNKS)) {
    const chunk = outputs.find(
      (output) => output.type === "chunk" && !output.isEntry && output.name === name,
    );
    if (!chunk) throw new Error(`the library chunk "${name}" is missing from the build`);
    // One the entry imports is linked by the bundler already.
    if (html.includes(`/${chunk.fileName}"`)) continue;
    links.push(preloadLink(chunk.fileName));
  }
  return links;
}

export function pageShellPlugin({ preloadStylesheets = false } = {}): Plugin {
  return {
    name: "zuvo-page-shell",
    transformIndexHtml: {
      order: "post",
      handler: (html, context) => {
        const outputs = Object.values(context.bundle ?? {});
        const boot = bootPreloadLinks(html, outputs, { stylesheets: preloadStylesheets });
        const linked = html + boot.map((link) => `${link.attrs.href}"`).join("");
        return [...boot, ...libraryPreloadLinks(linked, outputs)];
      },
    },
  };
}
