// Framing of server-sent-event bodies and the mapping of each frame to the caller's events.

export interface StreamEvent {
  type: string;
  /** The content delta for "text"; the JSON text of an object for the other types. */
  data: string;
}

const DATA_PREFIX = "data: ";

const LF = 10;

/** Backslashes and control characters other than LF: what keeps a JSON string from being its literal text. */
// biome-ignore lint/suspicious/noControlCharactersInRegex: control characters are what it looks for.
const NOT_PLAIN = /[\u0000-\u0009\u000b-\u001f\\]/;

/**
 * The commonest frame whole: one data line holding {"content":"…"} with a non-empty string free
 * of quotes, backslashes and control characters, then the blank line. Such a string's JSON value
 * is its literal text, so the frame's text is read off without JSON.parse; matched in place
 * (sticky), the frame is framed, checked and cut in one pass over its characters.
 */
// biome-ignore lint/suspicious/noControlCharactersInRegex: control characters are what it refuses.
const CONTENT_FRAME = /data: \{"content":"[^"\\\u0000-\u001f]+"\}\n\n/y;
const CONTENT_FRAME_HEAD = 'data: {"content":"'.length;
const CONTENT_FRAME_TAIL = '"}\n\n'.length;

/**
 * Receives each frame's payload: the rest of its last "data: " line. `plain` says the payload
 * holds no backslash and no control character.
 */
export type PayloadSink = (payload: string, plain: boolean) => void;

/**
 * Receives the text of each plain {"content":"…"} frame: the same text `payloadEvents` gives
 * for its payload, taken without the payload.
 */
export type ContentSink = (content: string) => void;

/**
 * Reads an event stream's bytes into frame payloads in one pass. Each chunk is decoded once and
 * scanned once from where the previous scan stopped; an unfinished frame waits as its pieces, so a
 * frame that spans many chunks is joined once, when it ends. Lines may end in LF or CR LF, split
 * anywhere between chunks; a lone CR is content. A leading byte-order mark is dropped, and a last
 * frame without its blank line is incomplete and never delivered. With a `content` sink, plain
 * content frames go to it instead of `sink`.
 */
export class SSEReader {
  private readonly decoder = new TextDecoder();
  /** Pieces of the unfinished frame, CR LF already made LF. */
  private pieces: string[] = [];
  /** A CR that ended the previous chunk: it belongs to whatever comes next. */
  private heldCR = false;

  push(bytes: Uint8Array, sink: PayloadSink, content?: ContentSink): void {
    let text = this.decoder.decode(bytes, { stream: true });
    if (this.heldCR) {
      text = `\r${text}`;
      this.heldCR = false;
    }
    if (text.includes("\r")) {
      if (text.endsWith("\r")) {
        this.heldCR = true;
        text = text.slice(0, -1);
      }
      text = text.replaceAll("\r\n", "\n");
    }
    if (text === "") return;
    let at = 0;
    if (this.pieces.length > 0) {
      // The unfinished frame ends at the first blank line, which may straddle the two texts.
      const last = this.pieces[this.pieces.length - 1] ?? "";
      const straddles = last.charCodeAt(last.length - 1) === LF && text.charCodeAt(0) === LF;
      const end = straddles ? 0 : text.indexOf("\n\n");
      if (end < 0) {
        this.pieces.push(text);
        return;
      }
      this.pieces.push(text.slice(0, end));
      const frame = this.pieces.join("");
      this.pieces = [];
      deliverFrame(frame, 0, straddles ? frame.length - 1 : frame.length, sink);
      at = straddles ? 1 : end + 2;
    }
    at = scanFrames(text, at, sink, content);
    if (at < text.length) this.pieces.push(at === 0 ? text : text.slice(at));
  }
}

/** Delivers the frames of `text` from `at` that end in it; returns where the unfinished rest starts. */
function scanFrames(text: string, from: number, sink: PayloadSink, content: ContentSink | undefined): number {
  let at = from;
  for (;;) {
    CONTENT_FRAME.lastIndex = at;
    if (CONTENT_FRAME.test(text)) {
      const next = CONTENT_FRAME.lastIndex;
      if (content) content(text.slice(at + CONTENT_FRAME_HEAD, next - CONTENT_FRAME_TAIL));
      else sink(text.slice(at + DATA_PREFIX.length, next - 2), true);
      at = next;
      continue;
    }
    const end = text.indexOf("\n\n", at);
    if (end < 0) return at;
    deliverFrame(text, at, end, sink);
    at = end + 2;
  }
}

/** Whether `text` holds `prefix` at `at`; compared character by character, which is cheaper than a call on the path most frames take. */
function hasAt(text: string, at: number, prefix: string): boolean {
  for (let i = 0; i < prefix.length; i += 1) {
    if (text.charCodeAt(at + i) !== prefix.charCodeAt(i)) return false;
  }
  return true;
}

/** Any frame: the payload of its last data line, tested for plainness on its own. */
function deliverFrame(text: string, start: number, end: number, sink: PayloadSink): void {
  const payload = framePayload(text.slice(start, end));
  if (payload === null) return;
  sink(payload, !NOT_PLAIN.test(payload));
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
const CLOSE_BRACE = 125;

/**
 * The content of the commonest frame, {"content":"…"} with a non-empty string, read without
 * JSON.parse when the payload is plain; null for any other payload, which then takes the full
 * path. Without a backslash, control character or inner quote, the string's JSON value is its
 * literal text, so both paths yield the same event.
 */
function plainContent(payload: string, plain: boolean): string | null {
  const end = payload.length - CONTENT_CLOSE.length;
  if (!plain || end <= CONTENT_OPEN.length || payload.charCodeAt(end + 1) !== CLOSE_BRACE) return null;
  if (!hasAt(payload, 0, CONTENT_OPEN)) return null;
  // The first quote after the opening one must be the closing one.
  return payload.indexOf('"', CONTENT_OPEN.length) === end ? payload.slice(CONTENT_OPEN.length, end) : null;
}

/** Hands the events one frame's payload yields to `emit`, in delivery order (`plain` as `PayloadSink` has it). */
export function payloadEvents(raw: string, plain: boolean, emit: (event: StreamEvent) => void): void {
  // Kept small so that it inlines: most frames end here.
  const text = plainContent(raw, plain);
  if (text !== null) emit({ type: "text", data: text });
  else for (const event of parsedEvents(raw.trim())) emit(event);
}

function parsedEvents(payload: string): StreamEvent[] {
  if (payload === "[DONE]") return [{ type: "done", data: "{}" }];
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
