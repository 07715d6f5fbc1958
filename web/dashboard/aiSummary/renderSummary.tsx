// The summary's small Markdown: tables, three heading levels, bullets, numbered lines and
// paragraphs, with bold and italics inline. It builds elements, never HTML, so markup in the text
// stays text.
import type { ReactNode } from "react";

const WORD_CHAR = /[A-Za-z0-9_]/;
const TABLE_SEPARATOR = /^[|\s:-]+$/;
const NUMBERED = /^\d+\.\s/;

const isWordChar = (char: string | undefined) => char !== undefined && WORD_CHAR.test(char);

/** Where a single-asterisk italic opened at `open` closes; -1 when the asterisks stay text. */
function italicEnd(text: string, open: number): number {
  if (isWordChar(text[open - 1])) return -1;
  const close = text.indexOf("*", open + 1);
  if (close <= open + 1) return -1;
  const inner = text.slice(open + 1, close);
  if (inner.startsWith(" ") || inner.endsWith(" ")) return -1;
  if (text[close + 1] === "*" || isWordChar(text[close + 1])) return -1;
  return close;
}

function renderInline(text: string): ReactNode[] {
  const out: ReactNode[] = [];
  let plain = "";
  const flush = () => {
    if (plain) out.push(plain);
    plain = "";
  };
  let i = 0;
  while (i < text.length) {
    if (text.startsWith("**", i)) {
      const close = text.indexOf("**", i + 2);
      if (close > i + 2) {
        flush();
        out.push(<strong key={out.length}>{text.slice(i + 2, close)}</strong>);
        i = close + 2;
        continue;
      }
    } else if (text[i] === "*") {
      const close = italicEnd(text, i);
      if (close > 0) {
        flush();
        out.push(<em key={out.length}>{text.slice(i + 1, close)}</em>);
        i = close + 1;
        continue;
      }
    }
    plain += text[i];
    i += 1;
  }
  flush();
  return out;
}

const isTableLine = (line: string) => line.startsWith("|") && line.endsWith("|") && line.length > 1;
const cellsOf = (line: string) =>
  line
    .slice(1, -1)
    .split("|")
    .map((cell) => cell.trim());

function SummaryTable({ rows }: { rows: string[][] }) {
  const [head = [], ...body] = rows;
  return (
    <table className="my-1 w-full table-fixed border-collapse text-[11px]">
      <thead>
        <tr>
          {head.map((cell, c) => (
            // biome-ignore lint/suspicious/noArrayIndexKey: cells have no identity but their place.
            <th key={c} className={`border-b border-zinc-700 px-1 text-left ${c === 0 ? "w-28" : ""}`}>
              {renderInline(cell)}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {body.map((row, r) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: rows have no identity but their place.
          <tr key={r}>
            {row.map((cell, c) => (
              // biome-ignore lint/suspicious/noArrayIndexKey: cells have no identity but their place.
              <td key={c} className="border-b border-zinc-800 px-1">
                {renderInline(cell)}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export function renderSummary(text: string): ReactNode[] {
  const lines = text.split("\n").map((line) => line.trim());
  const out: ReactNode[] = [];
  let i = 0;
  while (i < lines.length) {
    const line = lines[i] ?? "";
    const key = out.length;
    i += 1;
    if (line === "") continue;
    if (isTableLine(line)) {
      const rows = [line];
      for (let next = lines[i]; next !== undefined && isTableLine(next); next = lines[i]) {
        rows.push(next);
        i += 1;
      }
      const cells = rows.filter((row) => !TABLE_SEPARATOR.test(row)).map(cellsOf);
      out.push(<SummaryTable key={key} rows={cells} />);
    } else if (line.startsWith("### "))
      out.push(
        <h4 key={key} className="mt-2 text-xs font-semibold text-zinc-200">
          {renderInline(line.slice(4))}
        </h4>,
      );
    else if (line.startsWith("## ") || line.startsWith("# "))
      out.push(
        <h3 key={key} className="mt-2 text-sm font-semibold text-zinc-100">
          {renderInline(line.slice(line.indexOf(" ") + 1))}
        </h3>,
      );
    else if (line.startsWith("- ") || line.startsWith("* "))
      out.push(
        <p key={key} className="flex gap-1.5 pl-1" data-line="bullet">
          <span aria-hidden="true">•</span>
          <span>{renderInline(line.slice(2))}</span>
        </p>,
      );
    else if (NUMBERED.test(line))
      out.push(
        <p key={key} className="pl-1" data-line="numbered">
          {renderInline(line)}
        </p>,
      );
    else out.push(<p key={key}>{renderInline(line)}</p>);
  }
  return out;
}
