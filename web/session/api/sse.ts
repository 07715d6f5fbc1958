// Framing of server-sent-event bodies and the mapping of each frame to the caller's events.

export interface StreamEvent {
  type: string;
  /** The content delta for "text"; the JSON text of an object for the other types. */
  data: string;
}

const DATA_PREFIX = "data: ";

/**
 * Cuts decoded text into frames at blank lines. Lines may end in LF or CR LF (both are allowed
 * on an event stream); a CR at the end of a chunk waits for the next one, which may bring its LF.
 */
export class SSEFrameSplitter {
  private buffer = "";
  private heldCR = false;

  /** Appends text and returns the frames it completed, in order. */
  push(text: string): string[] {
    let chunk = text;
    if (this.heldCR) {
      chunk = `\r${chunk}`;
      this.heldCR = false;
    }
    if (chunk.endsWith("\r")) {
      chunk = chunk.slice(0, -1);
      this.heldCR = true;
    }
    this.buffer += chunk.includes("\r") ? chunk.replaceAll("\r\n", "\n") : chunk;
    const pieces = this.buffer.split("\n\n");
    this.buffer = pieces.pop() ?? "";
    return pieces;
  }
}

/** The payload of a frame: the rest of its last "data: " line, or null without one. */
export function framePayload(frame: string): string | null {
  let payload: string | null = null;
  for (const line of frame.split("\n")) {
    if (line.startsWith(DATA_PREFIX)) payload = line.slice(DATA_PREFIX.length);
  }
  return payload;
}

type Frame = Record<string, unknown>;

/** The events one frame yields, in delivery order. */
export function frameEvents(rawFrame: string): StreamEvent[] {
  const frame = rawFrame.trim();
  if (frame === "") return [];
  const payload = framePayload(frame);
  if (payload === null) return [];
  if (payload === "[DONE]") return [{ type: "done", data: "{}" }];
  let parsed: unknown;
  try {
    parsed = JSON.parse(payload);
  } catch {
    return [];
  }
  const f: Frame = typeof parsed === "object" && parsed !== null ? (parsed as Frame) : {};
  const events: StreamEvent[] = [];
  const push = (type: string, data: string) => {
    events.push({ type, data });
  };
  const json = (value: unknown) => JSON.stringify(value);
  const whole = () => JSON.stringify(f);

  if (f.toolStep) push("tool_step", json(f.toolStep));
  if (f.structuredMetadata) push("metadata", json(f.structuredMetadata));
  if (f.chartData) push("chart_data", json(f.chartData));
  if (f.type === "suggestions") push("suggestions", whole());
  if (f.type === "cta") {
    push("cta", whole());
    return events;
  }
  if (f.type === "sources") push("sources", whole());
  if (f.type === "disclaimer") {
    push("disclaimer", whole());
    return events;
  }
  if (f.type === "processing") {
    push("processing", "{}");
    return events;
  }
  if (f.type === "metadata" && !f.structuredMetadata) {
    push("metadata", whole());
    return events;
  }
  if (typeof f.content === "string" && f.content !== "") push("text", f.content);
  if (f.done === true) push("done", whole());
  if (events.length === 0 && !f.error) {
    const type = typeof f.type === "string" && f.type !== "" ? f.type : "(none)";
    console.warn("[chat-sse] unhandled frame dropped — type:", type);
  }
  return events;
}
