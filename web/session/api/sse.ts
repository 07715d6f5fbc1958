// Framing of server-sent-event bodies and the mapping of each frame to the caller's events.

export interface StreamEvent {
  type: string;
  /** The content delta for "text"; the JSON text of an object for the other types. */
  data: string;
}

const DATA_PREFIX = "data: ";

const LF = 10;
const CR = 13;

/**
 * Cuts decoded text into frames at blank lines, in one pass: each piece of text is scanned once,
 * from where the previous one ended, and an unfinished frame is kept as its pieces until it ends.
 * Lines may end in LF or CR LF (both are allowed on an event stream): a CR right before a LF
 * belongs to the line end, wherever the chunks split them.
 */
export class SSEFrameSplitter {
  /** Pieces of the unfinished frame, in order. */
  private pieces: string[] = [];
  /** Where the scan stands: 0 inside a line, 1 right after a LF, 2 after a LF and a CR. */
  private lineState: 0 | 1 | 2 = 0;

  /** Appends text and returns the frames it completed, in order. */
  push(text: string): string[] {
    const frames: string[] = [];
    let start = 0;
    let at = 0;
    const n = text.length;
    while (at < n) {
      if (this.lineState !== 0) {
        // The first characters after a line end decide whether that line end closes a frame.
        const c = text.charCodeAt(at);
        if (c === LF) {
          this.pieces.push(text.slice(start, at));
          frames.push(this.takeFrame());
          start = at + 1;
          this.lineState = 0;
          at += 1;
          continue;
        }
        this.lineState = c === CR && this.lineState === 1 ? 2 : 0;
        if (this.lineState === 2) {
          at += 1;
          continue;
        }
      }
      const lf = text.indexOf("\n", at);
      if (lf < 0) break;
      this.lineState = 1;
      at = lf + 1;
    }
    if (start < n) this.pieces.push(start === 0 ? text : text.slice(start));
    return frames;
  }

  /** The unfinished frame, ended by the blank line just seen: its last line end dropped. */
  private takeFrame(): string {
    let frame = this.pieces.length === 1 ? (this.pieces[0] ?? "") : this.pieces.join("");
    this.pieces = [];
    let end = frame.length;
    if (end > 0 && frame.charCodeAt(end - 1) === CR) end -= 1; // the blank line's CR
    if (end > 0 && frame.charCodeAt(end - 1) === LF) end -= 1;
    if (end > 0 && frame.charCodeAt(end - 1) === CR) end -= 1; // the last line's CR LF
    frame = frame.slice(0, end);
    return frame.includes("\r") ? frame.replaceAll("\r\n", "\n") : frame;
  }
}

/** The payload of a frame: the rest of its last "data: " line, or null without one. */
export function framePayload(frame: string): string | null {
  // From the last line backwards: the last data line wins, and it is usually the only line.
  let end = frame.length;
  for (;;) {
    const lf = end > 0 ? frame.lastIndexOf("\n", end - 1) : -1;
    // A match cannot run past the line: the prefix holds no LF.
    if (frame.startsWith(DATA_PREFIX, lf + 1)) return frame.slice(lf + 1 + DATA_PREFIX.length, end);
    if (lf < 0) return null;
    end = lf;
  }
}

type Frame = Record<string, unknown>;

const CONTENT_OPEN = '{"content":"';
const CONTENT_CLOSE = '"}';
const QUOTE = 34;
const BACKSLASH = 92;

/** Whether a JSON string body is exactly its literal text: no quote, backslash or control. */
function isLiteral(text: string): boolean {
  for (let i = 0; i < text.length; i += 1) {
    const c = text.charCodeAt(i);
    if (c < 32 || c === QUOTE || c === BACKSLASH) return false;
  }
  return true;
}

/**
 * The content of the commonest frame, {"content":"…"} with a non-empty string that has no escape,
 * read without JSON.parse; null for any other payload, which then takes the full path. Such a
 * string's JSON value is its literal text, so both paths yield the same event.
 */
function plainContent(payload: string): string | null {
  const end = payload.length - CONTENT_CLOSE.length;
  if (end <= CONTENT_OPEN.length || !payload.startsWith(CONTENT_OPEN) || !payload.endsWith(CONTENT_CLOSE)) {
    return null;
  }
  const text = payload.slice(CONTENT_OPEN.length, end);
  return isLiteral(text) ? text : null;
}

/** The events one frame yields, in delivery order. */
export function frameEvents(rawFrame: string): StreamEvent[] {
  const frame = rawFrame.trim();
  if (frame === "") return [];
  const payload = framePayload(frame);
  if (payload === null) return [];
  if (payload === "[DONE]") return [{ type: "done", data: "{}" }];
  const text = plainContent(payload);
  if (text !== null) return [{ type: "text", data: text }];
  let parsed: unknown;
  try {
    parsed = JSON.parse(payload);
  } catch {
    return [];
  }
  const f: Frame = typeof parsed === "object" && parsed !== null ? (parsed as Frame) : {};
  // No closures here: this runs once per frame of every stream.
  const events: StreamEvent[] = [];
  if (f.toolStep) events.push({ type: "tool_step", data: JSON.stringify(f.toolStep) });
  if (f.structuredMetadata) events.push({ type: "metadata", data: JSON.stringify(f.structuredMetadata) });
  if (f.chartData) events.push({ type: "chart_data", data: JSON.stringify(f.chartData) });
  if (f.type === "suggestions") events.push({ type: "suggestions", data: JSON.stringify(f) });
  if (f.type === "cta") {
    events.push({ type: "cta", data: JSON.stringify(f) });
    return events;
  }
  if (f.type === "sources") events.push({ type: "sources", data: JSON.stringify(f) });
  if (f.type === "disclaimer") {
    events.push({ type: "disclaimer", data: JSON.stringify(f) });
    return events;
  }
  if (f.type === "processing") {
    events.push({ type: "processing", data: "{}" });
    return events;
  }
  if (f.type === "metadata" && !f.structuredMetadata) {
    events.push({ type: "metadata", data: JSON.stringify(f) });
    return events;
  }
  if (typeof f.content === "string" && f.content !== "") events.push({ type: "text", data: f.content });
  if (f.done === true) events.push({ type: "done", data: JSON.stringify(f) });
  if (events.length === 0 && !f.error) {
    const type = typeof f.type === "string" && f.type !== "" ? f.type : "(none)";
    console.warn("[chat-sse] unhandled frame dropped — type:", type);
  }
  return events;
}
