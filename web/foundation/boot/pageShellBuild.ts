// Build-time shape of the page's chunks: the four libraries the page shell preloads each in a chunk
// of its own, React in one of its own (so no library chunk takes it in, which would make the entry
// wait for that library), and each language's texts in one chunk (loaded on demand).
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
}

export interface HtmlTag {
  tag: "link";
  attrs: { rel: "modulepreload"; crossorigin: true; href: string };
  injectTo: "head";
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
    links.push({
      tag: "link",
      attrs: { rel: "modulepreload", crossorigin: true, href: `/${chunk.fileName}` },
      injectTo: "head",
    });
  }
  return links;
}

export function preloadLibraries(): Plugin {
  return {
    name: "zuvo-preload-libraries",
    transformIndexHtml: {
      order: "post",
      handler: (html, context) => libraryPreloadLinks(html, Object.values(context.bundle ?? {})),
    },
  };
}
