// What tests see and steer: the log of every request and the scripted answers and faults that
// take precedence over the routes.
import type { IncomingHttpHeaders } from "node:http";
import { matchPath, type SseEvent } from "./router";

export interface LoggedRequest {
  seq: number;
  method: string;
  path: string;
  query: string;
  headers: IncomingHttpHeaders;
  body: string;
  /** Milliseconds since the epoch at arrival. */
  time: number;
  /** How many other requests were in flight when this one arrived. */
  inFlight: number;
}

export interface ScriptedStream {
  /** Raw text frames, or events formatted as frames. */
  frames: (string | SseEvent)[];
  /** Byte offsets, counted over all frames together, at which the stream is cut into chunks. */
  splitAt?: number[];
  /** Wait between chunks (or between frames when nothing is split). */
  gapMs?: number;
  /** What happens after the last frame: finish the response, stay open and silent, or cut the connection. */
  after?: "end" | "stall" | "break";
  /**
   * In-process only: what happens after the last frame waits until this settles. A browser drops
   * the body bytes a page has not read yet when the connection breaks, so a test that wants the
   * page to keep the frames before a break releases it once the page shows them.
   */
  until?: Promise<void>;
}

export interface ScriptedAnswer {
  /** A method, or "*" for any. */
  method: string;
  /** A path pattern as the routes use ("/a/:id", "/a/*"). */
  path: string;
  status?: number;
  headers?: Record<string, string>;
  /** A string is sent as is; anything else as JSON. */
  body?: unknown;
  delayMs?: number;
  /** How many requests this answers; unlimited when absent. */
  times?: number;
  stream?: ScriptedStream;
  /**
   * Instead of answering: cut the connection at once, or never answer; "reset-after-apply" lets the
   * route do its work and then cuts the connection instead of sending its answer.
   */
  fault?: "reset" | "stall" | "reset-after-apply";
}

export function isScriptedAnswer(value: unknown): value is ScriptedAnswer {
  if (typeof value !== "object" || value === null) return false;
  const v = value as Record<string, unknown>;
  if (typeof v.method !== "string" || typeof v.path !== "string" || !v.path.startsWith("/")) return false;
  if (v.status !== undefined && (typeof v.status !== "number" || v.status < 100 || v.status > 599))
    return false;
  if (v.times !== undefined && (typeof v.times !== "number" || v.times < 1)) return false;
  if (v.delayMs !== undefined && (typeof v.delayMs !== "number" || v.delayMs < 0)) return false;
  if (v.fault !== undefined && !["reset", "stall", "reset-after-apply"].includes(v.fault as string))
    return false;
  if (v.stream !== undefined) {
    const s = v.stream as Record<string, unknown> | null;
    if (typeof s !== "object" || s === null || !Array.isArray(s.frames)) return false;
  }
  if (v.headers !== undefined) {
    if (typeof v.headers !== "object" || v.headers === null) return false;
    if (!Object.values(v.headers).every((h) => typeof h === "string")) return false;
  }
  return true;
}

interface ActiveScript {
  answer: ScriptedAnswer;
  remaining: number;
}

export class Control {
  private scripts: ActiveScript[] = [];
  private requests: LoggedRequest[] = [];
  private seq = 0;

  script(answer: ScriptedAnswer): void {
    if (!isScriptedAnswer(answer)) throw new TypeError("not a scripted answer");
    this.scripts.push({
      answer: { ...answer, method: answer.method.toUpperCase() },
      remaining: answer.times ?? Infinity,
    });
  }

  /** The first scripted answer for this request that has uses left; each use counts. */
  take(method: string, path: string): ScriptedAnswer | undefined {
    const found = this.scripts.find(
      (s) =>
        s.remaining > 0 &&
        (s.answer.method === "*" || s.answer.method === method) &&
        matchPath(s.answer.path, path),
    );
    if (!found) return undefined;
    found.remaining -= 1;
    this.scripts = this.scripts.filter((s) => s.remaining > 0);
    return found.answer;
  }

  record(entry: Omit<LoggedRequest, "seq">): LoggedRequest {
    const logged = { seq: ++this.seq, ...entry };
    this.requests.push(logged);
    return logged;
  }

  log(): LoggedRequest[] {
    return this.requests.map((r) => ({ ...r }));
  }

  clearLog(): void {
    this.requests = [];
  }

  reset(): void {
    this.scripts = [];
    this.requests = [];
  }
}
