// Whether a tool step's output can become a dashboard widget, and as what: rows make a table,
// bars, candles or series make a chart; anything else stays in the chat.
import type { PinKind } from "../charts/transforms";

type Obj = Record<string, unknown>;
const isObj = (v: unknown): v is Obj => typeof v === "object" && v !== null && !Array.isArray(v);
const rows = (v: unknown) => Array.isArray(v) && v.length > 0 && v.every(isObj);
const nonEmpty = (v: unknown) => Array.isArray(v) && v.length > 0;

const TABLE_FIELDS = ["rows", "data", "results", "tiles", "movers"] as const;
const CHART_FIELDS = ["bars", "candles", "series"] as const;

/** The payload and kind of a pinnable output preview, or null when it cannot be pinned. */
export function stepPinOf(preview: string | undefined): { kind: PinKind; payload: unknown } | null {
  if (!preview) return null;
  let payload: unknown;
  try {
    payload = JSON.parse(preview);
  } catch {
    return null;
  }
  if (rows(payload)) return { kind: "table", payload };
  if (!isObj(payload)) return null;
  if (TABLE_FIELDS.some((field) => rows(payload[field]))) return { kind: "table", payload };
  if (CHART_FIELDS.some((field) => nonEmpty(payload[field]))) return { kind: "chart", payload };
  return null;
}
