// A compact table of rows under labelled columns, the shape most data sections list their rows in.
import type { ReactNode } from "react";

export interface Column<R> {
  label: string;
  align?: "left" | "right";
  /** The cell's text colour class. */
  tone?: string | ((row: R) => string);
  cell(row: R): ReactNode;
}

export function DataTable<R>(props: {
  columns: readonly Column<R>[];
  rows: readonly R[];
  rowKey(row: R, index: number): string;
  caption?: string;
  testId?: string;
  rowClass?(row: R): string;
  rowProps?(row: R): Record<string, string>;
  onRowClick?(row: R): void;
}) {
  const { columns } = props;
  const align = (c: Column<R>) => (c.align === "right" ? "text-right" : "text-left");
  return (
    <table className="w-full tabular-nums" {...(props.testId ? { "data-testid": props.testId } : {})}>
      {props.caption && <caption className="text-left text-stone-300">{props.caption}</caption>}
      <thead>
        <tr className="text-stone-500">
          {columns.map((c) => (
            <th key={c.label} className={`font-normal ${align(c)}`}>
              {c.label}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {props.rows.map((row, index) => (
          <tr
            key={props.rowKey(row, index)}
            {...(props.rowProps?.(row) ?? {})}
            {...(props.onRowClick ? { onClick: () => props.onRowClick?.(row) } : {})}
            className={`border-stone-800 border-t ${props.rowClass?.(row) ?? ""}`}
          >
            {columns.map((c) => (
              <td
                key={c.label}
                className={`py-0.5 ${align(c)} ${typeof c.tone === "function" ? c.tone(row) : (c.tone ?? "text-stone-300")}`}
              >
                {c.cell(row)}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}
