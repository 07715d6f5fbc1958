// Answers as Markdown. The text comes from the service and is not trusted: raw HTML is dropped,
// elements that could run or submit anything are unwrapped to their children, and links keep only
// http, https and mailto targets and open outside the page through the opener. Images load only
// from the service's own origin: any other host would learn who reads the answer and when.
import type { Element, ElementContent, Root, RootContent, Text } from "hast";
import { memo, type ReactNode, useEffect, useLayoutEffect, useReducer, useRef } from "react";
import Markdown, { type Components } from "react-markdown";
import remarkGfm from "remark-gfm";
import { decorateRegionalCodes, type ShortNameLookup } from "../../dashboard/listing";
import { API_BASE_URL } from "../../session/api/config";
import { openableUrl, openUrl } from "../../shell/opener";
import { type AnswerBlock, AnswerBlocks } from "./blocks";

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

/**
 * New words of one frame fade in one after another (220 ms each, 30 ms apart: the panel's styles
 * hold the timings); later ones share the last delay.
 */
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

/**
 * Replaces each text node outside the `skip` elements with what `map` makes of it, in document
 * order.
 */
function mapTextNodes(tree: Root, skip: ReadonlySet<string>, map: (text: Text) => ElementContent[]) {
  const visit = (node: Root | Element) => {
    const out: ElementContent[] = [];
    for (const child of node.children as ElementContent[]) {
      if (child.type === "element") {
        if (!skip.has(child.tagName)) visit(child);
        out.push(child);
      } else if (child.type === "text") {
        out.push(...map(child as Text));
      } else {
        out.push(child);
      }
    }
    node.children = out as typeof node.children;
  };
  visit(tree);
}

const OUTSIDE_CODE = new Set(["code", "pre"]);
// A link's text and address stay as written: a name put into one would change what it says.
const OUTSIDE_CODE_AND_LINKS = new Set(["code", "pre", "a"]);

/** Wraps each word of the text (outside code) in a span that fades in; words from `from` on are new. */
function rehypeFadeWords(options: { from: number }) {
  return (tree: Root) => {
    let index = 0;
    mapTextNodes(tree, OUTSIDE_CODE, (text) => {
      const out: ElementContent[] = [];
      for (const piece of text.value.split(/(\s+)/)) {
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
          // A class per delay rather than a style text, which would be parsed for every word.
          properties: {
            className: ["zuvo-word", `zuvo-word-${Math.min(Math.max(fresh, 0), MAX_STAGGERED_WORDS)}`],
          },
          children: [{ type: "text", value: piece }],
        });
      }
      return out;
    });
    return tree;
  };
}

/** Regional listing codes of the prose named by their short names; `named` gains the codes named. */
function rehypeShortNames(options: { shortNameOf: ShortNameLookup; named: Set<string> }) {
  return (tree: Root) => {
    mapTextNodes(tree, OUTSIDE_CODE_AND_LINKS, (text) => [
      { type: "text", value: decorateRegionalCodes(text.value, options.shortNameOf, options.named) },
    ]);
    return tree;
  };
}

/** How a block names regional codes: the lookup, and the codes named in the blocks before it. */
interface Naming {
  shortNameOf: ShortNameLookup;
  before: ReadonlySet<string>;
}

const countWords = (text: string) => text.split(/\s+/).filter((w) => w !== "").length;

const REMARK_PLUGINS = [remarkGfm];

const isElement = (node: RootContent | ElementContent): node is Element => node.type === "element";
const isWhitespace = (node: RootContent | ElementContent) =>
  node.type === "text" && (node as Text).value.trim() === "";

/**
 * A piece of a long table is rendered into the table of the pieces before it: only its row groups
 * stay (the header only in the first piece). Anything that did not parse as one table goes into a
 * row of its own, so no text is lost and the table stays a table.
 */
function rehypeTablePart(options: { rows: boolean; columns: number }) {
  return (tree: Root) => {
    const content = tree.children.filter((node) => !isWhitespace(node));
    const table = content.length === 1 && isElement(content[0]!) ? content[0] : null;
    if (table && table.tagName === "table") {
      tree.children = table.children.filter(
        (node): node is Element => isElement(node) && !(options.rows && node.tagName === "thead"),
      );
      return tree;
    }
    const cell: Element = {
      type: "element",
      tagName: "td",
      properties: { colSpan: options.columns },
      children: content as ElementContent[],
    };
    const row: Element = { type: "element", tagName: "tr", properties: {}, children: [cell] };
    tree.children = [{ type: "element", tagName: "tbody", properties: {}, children: [row] }];
    return tree;
  };
}

/**
 * A block's Markdown as React elements, the same for the same arguments, and the codes named up to
 * and including it.
 */
function parseBlock(
  source: string,
  table: AnswerBlock["table"],
  columns: number,
  fadeFrom: number | null,
  naming: Naming | null,
): { element: ReactNode; named: ReadonlySet<string> } {
  const named = new Set(naming?.before);
  const rehypePlugins = [
    ...(table ? [[rehypeTablePart, { rows: table === "rows", columns }] as const] : []),
    ...(naming ? [[rehypeShortNames, { shortNameOf: naming.shortNameOf, named }] as const] : []),
    ...(fadeFrom !== null ? [[rehypeFadeWords, { from: fadeFrom }] as const] : []),
  ];
  // The component is a plain function of its props: called here, it parses where the caller
  // chooses (see `useParsedBlocks`) and its result can be kept.
  const element = Markdown({
    remarkPlugins: REMARK_PLUGINS,
    rehypePlugins: rehypePlugins as never,
    skipHtml: true,
    disallowedElements: REMOVED_ELEMENTS,
    unwrapDisallowed: true,
    urlTransform: (url) => safeUrl(url) ?? "",
    components: COMPONENTS,
    children: source,
  });
  return { element, named };
}

/** The block that grows while the answer streams: parsed on every change, its new words fade in. */
function GrowingBlock({
  block,
  columns,
  naming,
}: {
  block: AnswerBlock;
  columns: number;
  naming: Naming | null;
}) {
  // Words already on screen keep their spans; only the ones that arrived since fade in.
  const seenWords = useRef(0);
  const from = seenWords.current;
  useEffect(() => {
    seenWords.current = countWords(block.source);
  }, [block.source]);
  const markdown = parseBlock(block.source, block.table, columns, from, naming).element;
  return block.table ? markdown : <div className="zuvo-md-block">{markdown}</div>;
}

/** A block parsed before it is rendered (see `useParsedBlocks`). */
const ParsedBlock = memo(function ParsedBlock({ parsed, table }: { parsed: ReactNode; table: boolean }) {
  return table ? parsed : <div className="zuvo-md-block">{parsed}</div>;
});

/** A block not parsed yet: its text as it stands, readable at once. */
function PendingBlock({ block, columns }: { block: AnswerBlock; columns: number }) {
  if (block.table) {
    return (
      <tbody className="zuvo-md-pending">
        <tr>
          <td colSpan={columns}>{block.own}</td>
        </tr>
      </tbody>
    );
  }
  return <div className="zuvo-md-block zuvo-md-pending">{block.own}</div>;
}

/** Horizontal padding and border of a table cell (see the panel's styles). */
const CELL_PADDING_PX = 17;
/** A column of a long table is never wider than this many characters; longer cells wrap. */
const MAX_COLUMN_CHARS = 40;

const cellWidth = (chars: number) => `calc(${chars}ch + ${CELL_PADDING_PX}px)`;

const pieceWidths = new WeakMap<AnswerBlock, number[]>();

/**
 * The widest cell of each column over a long table's pieces, in characters (a little more than the
 * raw text: "ch" is the width of a digit, wider letters are common), at most `MAX_COLUMN_CHARS`.
 */
function columnWidths(pieces: readonly AnswerBlock[], columns: number): number[] {
  const out = new Array<number>(columns).fill(3);
  for (const piece of pieces) {
    let widths = pieceWidths.get(piece);
    if (!widths) {
      widths = new Array<number>(columns).fill(0);
      const lines = piece.own.split("\n");
      for (const [n, line] of lines.entries()) {
        if (piece.table === "head" && n === 1) continue;
        const cells = line
          .trim()
          .replace(/^\||\|$/g, "")
          .split(/(?<!\\)\|/);
        for (let c = 0; c < Math.min(columns, cells.length); c++) {
          widths[c] = Math.max(widths[c]!, cells[c]!.trim().replace(/[*_`]/g, "").length);
        }
      }
      pieceWidths.set(piece, widths);
    }
    for (let c = 0; c < columns; c++) out[c] = Math.max(out[c]!, Math.ceil(widths[c]! * 1.15));
  }
  return out.map((w) => Math.min(w, MAX_COLUMN_CHARS));
}

/** The number of cells in the first line of a table's header. */
function columnsOf(block: AnswerBlock): number {
  const header = block.source
    .slice(0, block.source.indexOf("\n"))
    .trim()
    .replace(/^\||\|$/g, "");
  return Math.max(1, header.split(/(?<!\\)\|/).length);
}

/**
 * Off-screen groups are not laid out; this is the height they are taken for until they have been
 * (about 55 characters to a 20 px line in the rail).
 */
function intrinsicSize(blocks: readonly AnswerBlock[]): React.CSSProperties {
  let lines = 0;
  for (const b of blocks)
    lines += b.table ? b.own.split("\n").length * 1.3 : Math.ceil(b.own.length / 55) + 1;
  return { containIntrinsicSize: `auto ${Math.ceil(lines * 20)}px` };
}

type Parsed = ReadonlyMap<AnswerBlock, { element: ReactNode; named: ReadonlySet<string> }>;

/**
 * Blocks `first`… of the answer: parsed ones from `parsed`, the growing one (`growing`, its index)
 * parsed as it renders, the rest as plain text for now; a table's pieces share one table.
 */
const BlockGroup = memo(function BlockGroup({
  blocks,
  first,
  parsed,
  growing,
  growingNaming,
}: {
  blocks: readonly AnswerBlock[];
  first: number;
  parsed: Parsed;
  growing: number;
  growingNaming: Naming | null;
}) {
  const render = (b: AnswerBlock, at: number, columns: number) => {
    // Blocks only grow at the end, so their position is their identity.
    if (at === growing) return <GrowingBlock key={at} block={b} columns={columns} naming={growingNaming} />;
    const done = parsed.get(b);
    if (done === undefined) return <PendingBlock key={at} block={b} columns={columns} />;
    return <ParsedBlock key={at} parsed={done.element} table={b.table !== undefined} />;
  };
  const out: ReactNode[] = [];
  for (let i = 0; i < blocks.length; ) {
    const block = blocks[i]!;
    if (block.table === undefined) {
      out.push(render(block, first + i, 1));
      i += 1;
      continue;
    }
    const columns = columnsOf(block);
    let j = i + 1;
    while (j < blocks.length && blocks[j]!.table === "rows") j += 1;
    if (j === i + 1) {
      out.push(
        <div key={first + i} className="zuvo-md-table" data-testid="md-table-scroll">
          <table>{render(block, first + i, columns)}</table>
        </div>,
      );
    } else {
      // A long table: a table per piece, each laid out on its own, with the widths of the whole.
      const widths = columnWidths(blocks.slice(i, j), columns);
      const total = widths.reduce((sum, w) => sum + w, 0);
      const cols = (
        <colgroup>
          {widths.map((w, c) => (
            // biome-ignore lint/suspicious/noArrayIndexKey: columns are positions.
            <col key={c} style={{ width: cellWidth(w) }} />
          ))}
        </colgroup>
      );
      const pieces: ReactNode[] = [];
      for (let k = i; k < j; k++) {
        const piece = blocks[k]!;
        pieces.push(
          <div
            key={first + k}
            className="zuvo-md-tablepart"
            style={{ containIntrinsicSize: `auto ${(piece.own.split("\n").length + 1) * 24}px` }}
          >
            <table style={{ width: `calc(${total}ch + ${widths.length * CELL_PADDING_PX}px)` }}>
              {cols}
              {render(piece, first + k, columns)}
            </table>
          </div>,
        );
      }
      out.push(
        <div key={first + i} className="zuvo-md-table" data-testid="md-table-scroll">
          {pieces}
        </div>,
      );
    }
    i = j;
  }
  // A group is laid out and painted only near the view: a long answer costs what is on screen.
  return (
    <div className="zuvo-md-group" style={intrinsicSize(blocks)}>
      {out}
    </div>
  );
});

/** Blocks are rendered in groups of about this many; a group whose blocks did not change is skipped. */
const GROUP_SIZE = 16;

/** How long one pass may parse blocks not yet shown, in ms. */
export const PARSE_BUDGET_MS = 8;

/** The end of the running render pass's parse budget, shared by every answer that parses in it. */
let passBudgetEnd: number | null = null;

/** The end of the running pass's parse budget, and whether this call opened it. */
function claimPassBudget(): { end: number; opened: boolean } {
  if (passBudgetEnd !== null) return { end: passBudgetEnd, opened: false };
  const end = performance.now() + PARSE_BUDGET_MS;
  passBudgetEnd = end;
  // A pass that is never committed ends with its task all the same.
  queueMicrotask(endPassBudget);
  return { end, opened: true };
}

function endPassBudget() {
  passBudgetEnd = null;
}

/**
 * Parses the answer's blocks in order, each once, for as long as one pass's budget allows; the
 * rest show as plain text and a later task goes on with them. So a long answer that arrives at
 * once (restored, or completed by its last frame) never holds the page for long. The budget is
 * the render pass's, not the answer's: the answers of a long conversation that wait to be parsed
 * share it, rather than each taking a budget of its own in the same pass. The answer that opens the
 * budget and a streaming one parse at least one block. Returns the parsed blocks; the map's
 * identity changes when it gains some, so groups render again.
 */
function useParsedBlocks(
  blocks: readonly AnswerBlock[],
  generation: number,
  growing: number,
  shortNameOf: ShortNameLookup | undefined,
): { parsed: Parsed; beforeGrowing: ReadonlySet<string> } {
  const cache = useRef<{
    generation: number;
    shortNameOf: ShortNameLookup | undefined;
    parsed: Map<AnswerBlock, { element: ReactNode; named: ReadonlySet<string> }>;
  }>({ generation, shortNameOf, parsed: new Map() });
  const [, wake] = useReducer((n: number) => n + 1, 0);
  // Another lookup names codes differently: every block is parsed again.
  if (cache.current.generation !== generation || cache.current.shortNameOf !== shortNameOf) {
    cache.current = { generation, shortNameOf, parsed: new Map() };
  }
  let parsed = cache.current.parsed;
  // The codes named so far, in order: a code is named in full only the first time.
  let named: ReadonlySet<string> = new Set();
  let beforeGrowing = named;
  let budget: { end: number; opened: boolean } | null = null;
  let more = false;
  let gained = 0;
  let columns = 1;
  for (let i = 0; i < blocks.length; i++) {
    const block = blocks[i]!;
    if (block.table === "head") columns = columnsOf(block);
    if (i === growing) {
      beforeGrowing = named;
      continue;
    }
    const done = parsed.get(block);
    if (done) {
      named = done.named;
      continue;
    }
    budget ??= claimPassBudget();
    const mustParse = gained === 0 && (budget.opened || growing >= 0);
    if (!mustParse && performance.now() > budget.end) {
      more = true;
      break;
    }
    if (gained === 0) parsed = new Map(parsed);
    const naming = shortNameOf ? { shortNameOf, before: named } : null;
    const result = parseBlock(block.source, block.table, block.table ? columns : 1, null, naming);
    parsed.set(block, result);
    named = result.named;
    gained += 1;
  }
  if (gained > 0) {
    // Blocks no longer in the answer (a growing block that has grown since) are let go.
    const live = new Set(blocks);
    for (const key of parsed.keys()) if (!live.has(key)) parsed.delete(key);
    cache.current.parsed = parsed;
  }
  // The pass is committed: the next one has a budget of its own.
  useLayoutEffect(endPassBudget);
  useEffect(() => {
    if (!more) return;
    const timer = setTimeout(wake, 0);
    return () => clearTimeout(timer);
  });
  return { parsed, beforeGrowing };
}

/**
 * An answer's text as Markdown; while `streaming` the newest words of the growing block fade in.
 * A finished block goes back to plain text: word spans kept for a whole long answer would leave
 * the page tens of thousands of nodes that every garbage collection has to visit.
 */
export function AnswerMarkdown({
  text,
  streaming,
  shortNameOf,
}: {
  text: string;
  streaming: boolean;
  /** Names the regional listing codes of the prose; stable while its answers stay the same. */
  shortNameOf?: ShortNameLookup;
}): ReactNode {
  const splitter = useRef<AnswerBlocks | null>(null);
  splitter.current ??= new AnswerBlocks();
  const blocks = splitter.current.update(text, !streaming);
  const growing = streaming ? blocks.length - 1 : -1;
  const { parsed, beforeGrowing } = useParsedBlocks(
    blocks,
    splitter.current.generation,
    growing,
    shortNameOf,
  );
  const groups = useRef<(readonly AnswerBlock[])[]>([]);
  // Groups start at blocks that are not pieces of a table, so a table is never split across two.
  const next: (readonly AnswerBlock[])[] = [];
  const firsts: number[] = [];
  for (let first = 0; first < blocks.length; ) {
    let end = Math.min(first + GROUP_SIZE, blocks.length);
    while (end < blocks.length && blocks[end]!.table === "rows") end += 1;
    const slice = blocks.slice(first, end);
    const old = groups.current[next.length];
    const same = old !== undefined && old.length === slice.length && old.every((b, i) => b === slice[i]);
    next.push(same ? old : slice);
    firsts.push(first);
    first = end;
  }
  groups.current = next;
  return (
    <div className="zuvo-md">
      {next.map((group, index) => {
        const first = firsts[index]!;
        const last = first + group.length;
        return (
          <BlockGroup
            // Groups only grow at the end, so a group's first block index is a stable key.
            key={first}
            blocks={group}
            first={first}
            parsed={parsed}
            growing={growing >= first && growing < last ? growing : -1}
            growingNaming={
              growing >= first && growing < last && shortNameOf
                ? { shortNameOf, before: beforeGrowing }
                : null
            }
          />
        );
      })}
    </div>
  );
}
