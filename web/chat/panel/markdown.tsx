// Answers as Markdown. The text comes from the service and is not trusted: raw HTML is dropped,
// elements that could run or submit anything are unwrapped to their children, and links keep only
// http, https and mailto targets and open outside the page through the opener.
import type { Element, ElementContent, Root, Text } from "hast";
import { memo, type ReactNode, useEffect, useRef } from "react";
import Markdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { openableUrl, openUrl } from "../../shell/opener";

export const REMOVED_ELEMENTS = [
  "script",
  "iframe",
  "object",
  "embed",
  "style",
  "form",
  "input",
  "button",
  "textarea",
  "meta",
  "link",
  "base",
] as const;

export const WORD_FADE_MS = 220;
export const WORD_FADE_GAP_MS = 30;
/** New words of one frame fade in one after another; later ones share the last delay. */
const MAX_STAGGERED_WORDS = 12;

/** Only openable URLs survive; anything else loses its attribute. */
export function safeUrl(url: string): string | null {
  return openableUrl(url);
}

function openLink(event: React.MouseEvent<HTMLAnchorElement>, href: string) {
  event.preventDefault();
  openUrl(href).catch(() => {
    // Only openable URLs reach a link; a refusal leaves the page as it is.
  });
}

const COMPONENTS: Components = {
  a: ({ href, children }) =>
    href ? (
      <a href={href} target="_blank" rel="noopener noreferrer" onClick={(event) => openLink(event, href)}>
        {children}
      </a>
    ) : (
      <span>{children}</span>
    ),
  img: ({ src, alt }) =>
    typeof src === "string" && /^https?:/i.test(src) ? (
      <img src={src} alt={alt ?? ""} loading="lazy" referrerPolicy="no-referrer" />
    ) : null,
  table: ({ children }) => (
    <div className="zuvo-md-table" data-testid="md-table-scroll">
      <table>{children}</table>
    </div>
  ),
};

/** Wraps each word of the text (outside code) in a span that fades in; words from `from` on are new. */
function rehypeFadeWords(options: { from: number }) {
  return (tree: Root) => {
    let index = 0;
    const visit = (node: Root | Element) => {
      const out: ElementContent[] = [];
      for (const child of node.children as ElementContent[]) {
        if (child.type === "element") {
          if (child.tagName !== "code" && child.tagName !== "pre") visit(child);
          out.push(child);
        } else if (child.type === "text") {
          for (const piece of (child as Text).value.split(/(\s+)/)) {
            if (piece === "") continue;
            if (/^\s+$/.test(piece)) {
              out.push({ type: "text", value: piece });
              continue;
            }
            const fresh = index - options.from;
            index += 1;
            out.push({
              type: "element",
              tagName: "span",
              properties: {
                className: ["zuvo-word"],
                style: `animation-delay:${Math.min(Math.max(fresh, 0), MAX_STAGGERED_WORDS) * WORD_FADE_GAP_MS}ms`,
              },
              children: [{ type: "text", value: piece }],
            });
          }
        } else {
          out.push(child);
        }
      }
      node.children = out as typeof node.children;
    };
    visit(tree);
    return tree;
  };
}

const countWords = (text: string) => text.split(/\s+/).filter((w) => w !== "").length;

const REMARK_PLUGINS = [remarkGfm];

const MarkdownBlock = memo(function MarkdownBlock({ text, fade }: { text: string; fade: boolean }) {
  // Words already on screen keep their spans; only the ones that arrived since fade in.
  const seenWords = useRef(0);
  const from = seenWords.current;
  useEffect(() => {
    seenWords.current = countWords(text);
  }, [text]);
  return (
    <Markdown
      remarkPlugins={REMARK_PLUGINS}
      rehypePlugins={fade ? [[rehypeFadeWords, { from }]] : []}
      skipHtml
      disallowedElements={REMOVED_ELEMENTS}
      unwrapDisallowed
      urlTransform={(url) => safeUrl(url) ?? ""}
      components={COMPONENTS}
    >
      {text}
    </Markdown>
  );
});

/**
 * Splits Markdown at blank lines outside fenced code, so that only the block still growing is
 * parsed again while an answer streams. Indented text stays with the block before it.
 */
export function splitBlocks(text: string): string[] {
  const lines = text.split("\n");
  const blocks: string[] = [];
  let current: string[] = [];
  let fence: string | null = null;
  let pendingBreak = false;
  for (const line of lines) {
    const marker = /^\s{0,3}(`{3,}|~{3,})/.exec(line);
    if (fence === null && line.trim() === "") {
      if (current.length > 0) pendingBreak = true;
      else continue;
      current.push(line);
      continue;
    }
    if (pendingBreak && fence === null && !/^\s/.test(line)) {
      while (current.length > 0 && current[current.length - 1]!.trim() === "") current.pop();
      blocks.push(current.join("\n"));
      current = [];
    }
    pendingBreak = false;
    current.push(line);
    if (marker) {
      if (fence === null) fence = marker[1]![0]!.repeat(3);
      else if (marker[1]!.startsWith(fence)) fence = null;
    }
  }
  while (current.length > 0 && current[current.length - 1]!.trim() === "") current.pop();
  if (current.length > 0) blocks.push(current.join("\n"));
  return blocks;
}

/** An answer's text as Markdown; while `streaming` the newest words fade in. */
export function AnswerMarkdown({ text, streaming }: { text: string; streaming: boolean }): ReactNode {
  const blocks = splitBlocks(text);
  return (
    <div className="zuvo-md">
      {blocks.map((block, index) => (
        // Blocks only grow at the end, so the index is their identity. Every block of a streaming
        // answer keeps its word spans: a finished block is not rebuilt into plain text (its nodes
        // thrown away) while the answer goes on.
        // biome-ignore lint/suspicious/noArrayIndexKey: see above.
        <MarkdownBlock key={index} text={block} fade={streaming} />
      ))}
    </div>
  );
}
