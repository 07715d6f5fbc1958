// An answer's Markdown cut into blocks that can each be parsed on their own, so that a growing
// answer parses only its last block again and no block costs more than a frame's share of time.
// Blocks end at blank lines outside fenced code. A block longer than a bound is cut where the text
// allows it: a long paragraph at a line end or after a sentence, fenced code at a line end (the
// next piece opens the same fence again), a table after a number of rows (the next piece carries
// the header again, and the pieces are shown as one table).

/** A paragraph, list or quote longer than this is cut into pieces. */
export const MAX_BLOCK_CHARS = 2000;
/** A cut is looked for in the second half of that bound, so no piece is tiny. */
const MIN_CUT_CHARS = MAX_BLOCK_CHARS / 2;
/** Rows of one table piece: parsing a table row costs about as much as 10 characters of prose. */
export const TABLE_PIECE_ROWS = 20;
/** What a table piece counts for against the rendering budget, per character. */
const TABLE_COST_PER_CHAR = 10;

export interface AnswerBlock {
  /** The Markdown to parse: the block's own text, after the table header or fence it continues. */
  source: string;
  /** A table's pieces: the first one with its header, the others with rows only. */
  table?: "head" | "rows";
  /** The block's own text, without what it repeats of the block before. */
  own: string;
  /** What parsing and rendering it costs, in characters of prose. */
  cost: number;
}

/** Where a block starts and what it continues of the block before. */
interface Open {
  start: number;
  /** Repeated before the block's own text: the fence's opening line or the table's header. */
  prefix: string;
  /** The fenced code the block continues. */
  fence: Fence | null;
  /** Header and delimiter line of the table the block continues. */
  tableHead: string | null;
}

interface Fence {
  marker: string;
  line: string;
}

const isBlank = (line: string) => line.trim() === "";
const FENCE = /^ {0,3}(`{3,}|~{3,})/;
// What ends a table besides a blank line: the start of another block.
const TABLE_INTERRUPT =
  /^(?: {4}|\t| {0,3}(?:#{1,6}(?:\s|$)|>|`{3}|~{3}|[-*+](?:\s|$)|\d{1,9}[.)](?:\s|$)|<|(?:[-*_][ \t]*){3,}$))/;
const DELIMITER_CELL = /^\s*:?-+:?\s*$/;

function tableCells(line: string): string[] {
  let s = line.trim();
  if (s.startsWith("|")) s = s.slice(1);
  if (s.endsWith("|") && !s.endsWith("\\|")) s = s.slice(0, -1);
  return s.split(/(?<!\\)\|/);
}

/** Whether `line` is a table's delimiter row under the header `header`. */
function isTableStart(header: string, line: string): boolean {
  if (!line.includes("|") || isBlank(header) || /^(?: {4}|\t)/.test(header)) return false;
  const delimiters = tableCells(line);
  return delimiters.every((c) => DELIMITER_CELL.test(c)) && tableCells(header).length === delimiters.length;
}

/** Where to cut prose in [from, to]: after the last line end, else sentence end, else space there. */
function proseCut(text: string, from: number, to: number): number {
  const window = text.slice(from, to + 1);
  for (let i = window.length - 2; i >= 0; i--) {
    if (window[i] === "\n" && !/\s/.test(window[i + 1]!)) return from + i + 1;
  }
  const sentence = /[.!?][)"'\]]?[ \t]+/g;
  let best = -1;
  for (let m = sentence.exec(window); m !== null; m = sentence.exec(window)) best = m.index + m[0].length;
  if (best > 0 && best < window.length) return from + best;
  const space = Math.max(
    window.lastIndexOf(" ", window.length - 2),
    window.lastIndexOf("\t", window.length - 2),
  );
  if (space > 0) return from + space + 1;
  const code = text.charCodeAt(to - 1);
  // Never between the two halves of a character outside the basic plane.
  return code >= 0xd800 && code <= 0xdbff ? to - 1 : to;
}

/**
 * `s` as a string of its own. A slice of a string keeps the whole string alive, and a growing
 * answer's text is a new string on every update: blocks kept as slices of it would hold a copy of
 * the answer as long as it was when each block was cut, tens of megabytes for a long answer.
 */
function ownCopy(s: string): string {
  // Joined, the text is copied into a new string; the slice then refers to that one only.
  return ` ${s}`.slice(1);
}

const freshAt = (start: number): Open => ({ start, prefix: "", fence: null, tableHead: null });

/**
 * Splits a text that grows at its end: the blocks cut off stay, only the last one is scanned again.
 * Every cut depends only on text that can no longer change (whole lines, or characters within the
 * bound), so growing a text and splitting it whole give the same blocks. A text that is not the
 * previous one with more at its end is split from its start.
 */
export class AnswerBlocks {
  private text = "";
  private done: AnswerBlock[] = [];
  /** How the last block starts. */
  private open: Open = freshAt(0);
  private blocks: readonly AnswerBlock[] = [];
  /** Counts the times the text was split from its start: earlier blocks are gone then. */
  generation = 0;

  /** `final`: the text is complete, so its last line counts as a whole one. */
  update(whole: string, final = false): readonly AnswerBlock[] {
    const text = final ? `${whole}\n` : whole;
    if (text === this.text) return this.blocks;
    if (!(text.length > this.text.length && text.startsWith(this.text))) {
      this.done = [];
      this.open = freshAt(0);
      this.generation += 1;
    }
    this.text = text;
    const last = this.scan(text);
    this.blocks = last ? [...this.done, last] : this.done.slice();
    return this.blocks;
  }

  /** Scans the last block to the end of the text; the blocks it cuts off join `done`. */
  private scan(text: string): AnswerBlock | null {
    // The state inside the block, starting from how the block starts.
    let fence = this.open.fence;
    let tableHead = this.open.tableHead;
    let rows = 0;
    let hasContent = false;
    let pendingBreak = false;
    let prevLine: { start: number; text: string } | null = null;
    // Prose is never cut before the end of fenced code that closed inside its block.
    let fenceClosedAt = this.open.start;

    const blockTo = (end: number): AnswerBlock | null => {
      const own = ownCopy(text.slice(this.open.start, end).replace(/\s+$/, ""));
      if (own.trim() === "") return null;
      const source = this.open.prefix + own;
      if (tableHead === null) return { source, own, cost: source.length };
      const table = this.open.prefix === "" ? "head" : "rows";
      return { source, own, table, cost: source.length * TABLE_COST_PER_CHAR };
    };
    const cutAt = (at: number, next: Open, content: boolean) => {
      const block = blockTo(at);
      if (block) this.done.push(block);
      this.open = next;
      fence = next.fence;
      tableHead = next.tableHead;
      rows = 0;
      hasContent = content;
      pendingBreak = false;
      prevLine = null;
      fenceClosedAt = at;
    };
    /**
     * A block whose last line reaches past the bound is cut: prose where `proseCut` finds a place;
     * code and table rows before that line, and within it only when the line alone is too long
     * (code then goes on in a piece that opens its fence again; a table ends there). Only once the
     * text reaches past the bound, so a cut never moves as the text grows.
     */
    const cutLongLine = (lineStart: number, lineEnd: number): boolean => {
      let cut = false;
      const bound = () => this.open.start + MAX_BLOCK_CHARS;
      const goOn = (at: number): Open => {
        if (fence) return { ...freshAt(at), prefix: `${fence.line}\n`, fence };
        if (tableHead !== null) return { ...freshAt(at), prefix: `${tableHead}\n`, tableHead };
        return freshAt(at);
      };
      while (text.length > bound() + 1 && lineEnd > bound()) {
        const to = bound();
        if ((fence || tableHead !== null) && lineStart > this.open.start) {
          cutAt(lineStart, goOn(lineStart), true);
        } else {
          const floor = Math.max(this.open.start + MIN_CUT_CHARS, fenceClosedAt);
          const at = floor > to ? floor : proseCut(text, floor, to);
          cutAt(at, tableHead !== null ? freshAt(at) : goOn(at), true);
        }
        cut = true;
      }
      return cut;
    };

    let lineStart = this.open.start;
    for (;;) {
      const newline = text.indexOf("\n", lineStart);
      const lineEnd = newline >= 0 ? newline : text.length;
      const line = text.slice(lineStart, lineEnd);
      const nextStart = lineEnd + 1;
      const breaks = () => pendingBreak && fence === null && (tableHead !== null || !/^\s/.test(line));

      if (newline < 0) {
        // A line still arriving decides nothing that depends on how it ends.
        if (!isBlank(line)) {
          if (breaks()) cutAt(lineStart, freshAt(lineStart), true);
          cutLongLine(lineStart, lineEnd);
        }
        break;
      }

      if (fence === null && isBlank(line)) {
        if (hasContent) pendingBreak = true;
        else {
          // Blank lines before a block belong to none; a table piece without rows ends the table.
          this.open = freshAt(nextStart);
          tableHead = null;
          fenceClosedAt = nextStart;
        }
        prevLine = null;
        lineStart = nextStart;
        continue;
      }
      if (breaks()) cutAt(lineStart, freshAt(lineStart), true);
      else if (tableHead !== null && TABLE_INTERRUPT.test(line)) cutAt(lineStart, freshAt(lineStart), true);
      pendingBreak = false;

      const before: { start: number; text: string } | null = prevLine;
      const marker = FENCE.exec(line);
      if (tableHead !== null) rows += 1;
      else if (fence === null && before !== null && isTableStart(before.text, line)) {
        // A table starts at the line before: the text above it is a block of its own.
        if (before.start > this.open.start) cutAt(before.start, freshAt(before.start), true);
        tableHead = ownCopy(`${before.text}\n${line}`);
      } else if (marker) {
        if (fence === null) fence = { marker: marker[1]![0]!.repeat(3), line: ownCopy(line) };
        else if (marker[1]!.startsWith(fence.marker)) {
          fence = null;
          fenceClosedAt = nextStart;
        }
      }
      hasContent = true;
      prevLine = { start: lineStart, text: line };

      if (cutLongLine(lineStart, lineEnd)) prevLine = null;
      else if (tableHead !== null && rows >= TABLE_PIECE_ROWS) {
        const head: string = tableHead;
        cutAt(nextStart, { ...freshAt(nextStart), prefix: `${head}\n`, tableHead: head }, false);
      }
      lineStart = nextStart;
    }
    return blockTo(text.length);
  }
}

/** The blocks of a complete text. */
export function splitAnswer(text: string): readonly AnswerBlock[] {
  return new AnswerBlocks().update(text, true);
}
