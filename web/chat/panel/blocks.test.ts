// @vitest-environment node
import { describe, expect, it } from "vitest";
import { liveHeapBytes } from "../../test/heap";
import { AnswerBlocks, MAX_BLOCK_CHARS, splitAnswer, TABLE_PIECE_ROWS } from "./blocks";

const WORDS = "alpha beta gamma delta epsilon zeta eta theta".split(" ");
/** Prose of about `chars` characters, a sentence end every 13 words. */
function prose(chars: number, seed = 1): string {
  const out: string[] = [];
  let length = 0;
  for (let i = seed; length < chars; i++) {
    const word = WORDS[i % WORDS.length]! + (i % 13 === 0 ? "." : "");
    out.push(word);
    length += word.length + 1;
  }
  return out.join(" ");
}
function table(rows: number): string {
  let s = "| Symbol | Price |\n|---|---:|\n";
  for (let i = 0; i < rows; i++) s += `| S${i} | ${i}.5 |\n`;
  return s;
}
const code = (lines: number) =>
  `\`\`\`ts\n${Array.from({ length: lines }, (_, i) => `const v${i} = ${i};`).join("\n")}\n\`\`\``;

const shape = (text: string) => splitAnswer(text).map((b) => [b.table ?? "", b.own]);

describe("splitAnswer", () => {
  it.each<[string, string, string[][]]>([
    ["one paragraph", "one", [["", "one"]]],
    [
      "paragraphs at blank lines",
      "a\n\n\n\nb\n\n",
      [
        ["", "a"],
        ["", "b"],
      ],
    ],
    [
      "a table after a line of text",
      "Here:\n| a |\n|---|\n| 1 |\n\nafter",
      [
        ["", "Here:"],
        ["head", "| a |\n|---|\n| 1 |"],
        ["", "after"],
      ],
    ],
    [
      "a table ended by a heading",
      "| a |\n|---|\n| 1 |\n# Next",
      [
        ["head", "| a |\n|---|\n| 1 |"],
        ["", "# Next"],
      ],
    ],
    [
      "code with a blank line",
      "```\ncode\n\nmore\n```\n\nafter",
      [
        ["", "```\ncode\n\nmore\n```"],
        ["", "after"],
      ],
    ],
    [
      "an indented continuation",
      "- item\n\n  continued\n\nnext",
      [
        ["", "- item\n\n  continued"],
        ["", "next"],
      ],
    ],
    [
      "a delimiter row without its header's cells",
      "| a | b |\n|---|\n| 1 |",
      [["", "| a | b |\n|---|\n| 1 |"]],
    ],
    ["nothing", "", []],
  ])("%s", (_label, text, want) => {
    expect(shape(text)).toEqual(want);
  });

  it.each([
    ["a 1 MB paragraph", prose(1_000_000)],
    ["a 3,000-row table", table(3000)],
    ["a long code block", code(2000)],
    ["a long list", `- ${Array.from({ length: 3000 }, (_, i) => `item ${i}`).join("\n- ")}`],
    ["one line without spaces", "x".repeat(50_000)],
  ])("cuts %s into bounded pieces and loses no text", (_label, text) => {
    const blocks = splitAnswer(text);
    expect(blocks.length).toBeGreaterThan(1);
    for (const b of blocks) expect(b.own.length).toBeLessThanOrEqual(MAX_BLOCK_CHARS + 1);
    expect(
      blocks
        .map((b) => b.own)
        .join("")
        .replace(/\s+/g, ""),
    ).toBe(text.replace(/\s+/g, ""));
  });

  it("cuts a long paragraph after a sentence", () => {
    const blocks = splitAnswer(prose(6000));
    for (const b of blocks.slice(0, -1)) expect(b.own).toMatch(/\.$/);
  });

  it("gives every table piece the header and the rows that follow", () => {
    const blocks = splitAnswer(table(3000));
    expect(blocks.map((b) => b.table)).toEqual(["head", ...Array(3000 / TABLE_PIECE_ROWS - 1).fill("rows")]);
    for (const b of blocks) expect(b.source.startsWith("| Symbol | Price |\n|---|---:|\n")).toBe(true);
    expect(blocks[1]!.own.split("\n")[0]).toBe(`| S${TABLE_PIECE_ROWS} | ${TABLE_PIECE_ROWS}.5 |`);
  });

  it("opens the fence again in every piece of long code", () => {
    const blocks = splitAnswer(code(2000));
    for (const b of blocks) expect(b.source.startsWith("```ts\n")).toBe(true);
    expect(blocks.slice(1).every((b) => !b.own.startsWith("```"))).toBe(true);
  });
});

describe("AnswerBlocks", () => {
  const mixed = [
    "Intro line",
    table(TABLE_PIECE_ROWS + 5),
    "After the table.",
    "",
    prose(MAX_BLOCK_CHARS * 1.3, 3),
    "",
    code(160),
    "",
    "- item",
    "",
    "  more",
    "",
    `${"y".repeat(MAX_BLOCK_CHARS + 300)} tail`,
    "",
    "| a | b |\n|---|---|\n| 1 | 2 |",
    "End.",
  ].join("\n");

  it("gives the same blocks as splitting the whole text, at every length it grows through", () => {
    const growing = new AnswerBlocks();
    for (let n = 0; n <= mixed.length; n += 1) {
      const text = mixed.slice(0, n);
      const got = growing.update(text);
      // A wrong cut stays among the blocks cut off, so checking every few lengths finds it.
      if (n % 13 !== 0) continue;
      const whole = new AnswerBlocks().update(text);
      // Compared as text first: a deep comparison each time would take long.
      if (JSON.stringify(got) !== JSON.stringify(whole))
        expect(got, JSON.stringify(text.slice(-80))).toEqual(whole);
    }
    expect(growing.update(mixed)).toEqual(new AnswerBlocks().update(mixed));
    expect(growing.update(mixed, true)).toEqual(splitAnswer(mixed));
  });

  it("lets the last line of a finished text end a table; while it may still grow, it does not", () => {
    const text = "| a |\n|---|\n| 1 |\n# Next";
    expect(new AnswerBlocks().update(text).map((b) => b.own)).toEqual(["| a |\n|---|\n| 1 |\n# Next"]);
    const growing = new AnswerBlocks();
    growing.update(text);
    expect(growing.update(text, true).map((b) => b.own)).toEqual(["| a |\n|---|\n| 1 |", "# Next"]);
  });

  it("keeps the blocks it cut off, and splits again from the start when the text is not a continuation", () => {
    const growing = new AnswerBlocks();
    const first = growing.update(`${prose(5000)}\n\nlast`);
    const grown = growing.update(`${prose(5000)}\n\nlast words`);
    expect(grown.slice(0, -1).every((b, i) => b === first[i])).toBe(true);
    const generation = growing.generation;
    expect(growing.update("x\n\ny").map((b) => b.own)).toEqual(["x", "y"]);
    expect(growing.generation).toBe(generation + 1);
  });

  it("keeps only its blocks' own text of a text that grows, not the text as it was at each cut", () => {
    // Every version of a growing text is a new string; a block kept as a slice of one keeps it all.
    const growing = new AnswerBlocks();
    const before = liveHeapBytes();
    let text = "";
    for (let i = 0; i < 300; i++) {
      text += i % 50 === 49 ? `${table(30)}\n` : i % 50 === 24 ? `${code(40)}\n\n` : `${prose(660, i)}\n\n`;
      growing.update(text);
    }
    const kept = liveHeapBytes() - before;
    expect(growing.update(text).length).toBeGreaterThan(300);
    expect(kept).toBeLessThan(10 * text.length);
  });
});
