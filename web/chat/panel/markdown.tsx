// Answers as Markdown. The text comes from the service and is not trusted: raw HTML is dropped,
// elements that could run or submit anything are unwrapped to their children, and links keep only
// http, https and mailto targets and open outside the page through the opener. Images load only
// from the service's own origin: any other host would learn who reads the answer and when.
import type { Element, ElementContent, Root, Text } from "hast";
import { memo, type ReactNode, useEffect, useRef } from "react";
import Markdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { API_BASE_URL } from "../../session/api/config";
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

function originOf(url: string): string | null {
  try {
    return new URL(url).origin;
  } catch {
    return null;
  }
}

const SERVICE_ORIGIN = originOf(API_BASE_URL);

/**
 * How an answer's image shows: loaded when it comes from the service's own origin, as a link to
 * it for any other http(s) address, and as its alt text alone for anything else.
 */
export function imageShape(
  src: unknown,
  serviceOrigin: string | null = SERVICE_ORIGIN,
): { kind: "image"; src: string } | { kind: "link"; href: string } | { kind: "text" } {
  if (typeof src !== "string" || !/^https?:/i.test(src.trim())) return { kind: "text" };
  const origin = originOf(src.trim());
  if (origin === null) return { kind: "text" };
  if (serviceOrigin !== null && origin === serviceOrigin) return { kind: "image", src };
  return { kind: "link", href: src };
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
  img: ({ src, alt }) => {
    const shape = imageShape(src);
    const label = alt?.trim() ?? "";
    if (shape.kind === "image") {
      return <img src={shape.src} alt={label} loading="lazy" referrerPolicy="no-referrer" />;
    }
    if (shape.kind === "link") {
      return (
        <a
          href={shape.href}
          target="_blank"
          rel="noopener noreferrer"
          className="zuvo-md-image-link"
          data-testid="md-image-link"
          onClick={(event) => openLink(event, shape.href)}
        >
          {label || shape.href}
        </a>
      );
    }
    return label ? <span className="zuvo-md-image-text">{label}</span> : null;
  },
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
    <div className="zuvo-md-block">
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
    </div>
  );
});

/**
 * Splits Markdown at blank lines outside fenced code, so that only the block still growing is
 * parsed again while an answer streams. Indented text stays with the block before it. `starts`
 * holds where each block begins in the text.
 */
export function splitBlocksAt(text: string): { blocks: string[]; starts: number[] } {
  const lines = text.split("\n");
  const blocks: string[] = [];
  const starts: number[] = [];
  let current: string[] = [];
  let currentStart = 0;
  let fence: string | null = null;
  let pendingBreak = false;
  let pos = 0;
  const close = () => {
    while (current.length > 0 && current[current.length - 1]!.trim() === "") current.pop();
    if (current.length > 0) {
      blocks.push(current.join("\n"));
      starts.push(currentStart);
    }
    current = [];
  };
  for (const line of lines) {
    const lineStart = pos;
    pos += line.length + 1;
    if (fence === null && line.trim() === "") {
      if (current.length > 0) {
        pendingBreak = true;
        current.push(line);
      }
      continue;
    }
    if (pendingBreak && fence === null && !/^\s/.test(line)) close();
    pendingBreak = false;
    if (current.length === 0) currentStart = lineStart;
    current.push(line);
    const marker = /^\s{0,3}(`{3,}|~{3,})/.exec(line);
    if (marker) {
      if (fence === null) fence = marker[1]![0]!.repeat(3);
      else if (marker[1]!.startsWith(fence)) fence = null;
    }
  }
  close();
  return { blocks, starts };
}

export function splitBlocks(text: string): string[] {
  return splitBlocksAt(text).blocks;
}

/**
 * Splits a text that grows at its end: only the part from the last block on is split again. A text
 * that is not the previous one with more at its end is split from the start.
 */
export class GrowingBlocks {
  private text = "";
  private blocks: string[] = [];
  private starts: number[] = [];

  update(text: string): string[] {
    if (text === this.text) return this.blocks;
    const lastStart = this.starts[this.starts.length - 1];
    if (lastStart !== undefined && text.length > this.text.length && text.startsWith(this.text)) {
      // A block starts outside fenced code, so splitting again from there gives the same blocks.
      const tail = splitBlocksAt(text.slice(lastStart));
      this.blocks = this.blocks.slice(0, -1).concat(tail.blocks);
      this.starts = this.starts.slice(0, -1).concat(tail.starts.map((s) => s + lastStart));
    } else {
      const all = splitBlocksAt(text);
      this.blocks = all.blocks;
      this.starts = all.starts;
    }
    this.text = text;
    return this.blocks;
  }
}

/** Finished blocks are rendered in groups that keep their identity while the answer grows. */
const GROUP_SIZE = 32;

const BlockGroup = memo(function BlockGroup({
  blocks,
  first,
  fadeIndex,
}: {
  blocks: readonly string[];
  first: number;
  /** The block whose new words fade in (the growing one), or -1. */
  fadeIndex: number;
}) {
  return (
    <>
      {blocks.map((block, index) => (
        // Blocks only grow at the end, so their position is their identity.
        // biome-ignore lint/suspicious/noArrayIndexKey: see above.
        <MarkdownBlock key={first + index} text={block} fade={first + index === fadeIndex} />
      ))}
    </>
  );
});

/**
 * An answer's text as Markdown; while `streaming` the newest words of the growing block fade in.
 * A finished block goes back to plain text: word spans kept for a whole long answer would leave
 * the page tens of thousands of nodes that every garbage collection has to visit.
 */
export function AnswerMarkdown({ text, streaming }: { text: string; streaming: boolean }): ReactNode {
  const splitter = useRef<GrowingBlocks | null>(null);
  splitter.current ??= new GrowingBlocks();
  const blocks = splitter.current.update(text);
  const groups = useRef<string[][]>([]);
  // Block i always lives in group i / GROUP_SIZE under key i, so it keeps its nodes as it goes from
  // growing to finished; groups whose blocks did not change keep their arrays and skip rendering.
  const next: string[][] = [];
  for (let first = 0; first < blocks.length; first += GROUP_SIZE) {
    const slice = blocks.slice(first, first + GROUP_SIZE);
    const old = groups.current[first / GROUP_SIZE];
    const same = old !== undefined && old.length === slice.length && old.every((b, i) => b === slice[i]);
    next.push(same ? old : slice);
  }
  groups.current = next;
  return (
    <div className="zuvo-md">
      {next.map((group, index) => {
        // Groups only grow at the end, so a group's first block index is a stable key.
        const first = index * GROUP_SIZE;
        return (
          <BlockGroup
            key={first}
            blocks={group}
            first={first}
            fadeIndex={streaming && index === next.length - 1 ? blocks.length - 1 : -1}
          />
        );
      })}
    </div>
  );
}
