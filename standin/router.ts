// A small router for the stand-in: routes with ":name" parameters, JSON helpers, and a writer for
// server-sent-event streams that can split frames at chosen bytes and stall.
import type { IncomingMessage, OutgoingHttpHeaders, ServerResponse } from "node:http";

export type Method = "GET" | "POST" | "PUT" | "PATCH" | "DELETE";

export interface RequestContext {
  readonly req: IncomingMessage;
  readonly res: ServerResponse;
  readonly method: string;
  readonly path: string;
  readonly query: URLSearchParams;
  readonly params: Readonly<Record<string, string>>;
  readonly headers: IncomingMessage["headers"];
  /** The whole request body. */
  readonly body: Buffer;
  /** The body parsed as JSON; undefined when it is empty or not JSON. */
  json(): unknown;
  /** Answers with a JSON body. */
  sendJson(status: number, value: unknown, headers?: OutgoingHttpHeaders): void;
  /** Answers with a text or byte body. */
  send(status: number, body?: string | Buffer, headers?: OutgoingHttpHeaders): void;
  /** Starts a server-sent-event stream (status 200 unless given). */
  sse(options?: { status?: number; headers?: OutgoingHttpHeaders }): SseWriter;
}

export type Handler = (context: RequestContext) => void | Promise<void>;

export interface SseEvent {
  event?: string;
  data: string | object;
  id?: string;
  retry?: number;
}

/** Formats one event as the wire frame ("event:", "data:" lines, blank line). */
export function sseFrame(event: SseEvent): string {
  const lines: string[] = [];
  if (event.id !== undefined) lines.push(`id: ${event.id}`);
  if (event.event !== undefined) lines.push(`event: ${event.event}`);
  if (event.retry !== undefined) lines.push(`retry: ${event.retry}`);
  const data = typeof event.data === "string" ? event.data : JSON.stringify(event.data);
  for (const line of data.split("\n")) lines.push(`data: ${line}`);
  return `${lines.join("\n")}\n\n`;
}

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export class SseWriter {
  private closed = false;

  constructor(private readonly res: ServerResponse) {
    res.on("close", () => {
      this.closed = true;
    });
  }

  get isClosed(): boolean {
    return this.closed || this.res.writableEnded;
  }

  /**
   * Writes text (or bytes) as separate chunks cut at the given byte offsets, waiting `gapMs`
   * between chunks (or for `pace` to settle, when given), so a reader sees frames split anywhere,
   * even inside a UTF-8 character.
   */
  async write(
    payload: string | Buffer,
    options: { splitAt?: number[]; gapMs?: number; pace?: () => Promise<void> } = {},
  ): Promise<void> {
    const bytes = typeof payload === "string" ? Buffer.from(payload, "utf8") : payload;
    const cuts = [...new Set(options.splitAt ?? [])]
      .filter((n) => n > 0 && n < bytes.length)
      .sort((a, b) => a - b);
    let start = 0;
    for (const cut of [...cuts, bytes.length]) {
      if (this.isClosed) return;
      this.res.write(bytes.subarray(start, cut));
      start = cut;
      if (cut === bytes.length) break;
      if (options.pace) await options.pace();
      else if (options.gapMs) await pause(options.gapMs);
    }
  }

  async event(event: SseEvent, options?: { splitAt?: number[]; gapMs?: number }): Promise<void> {
    await this.write(sseFrame(event), options);
  }

  comment(text: string): void {
    if (!this.isClosed) this.res.write(`: ${text}\n\n`);
  }

  /** Keeps the stream open and silent until the client goes away or `end`/`break` is called. */
  stall(): Promise<void> {
    return new Promise((resolve) => {
      if (this.isClosed) resolve();
      else this.res.once("close", () => resolve());
    });
  }

  end(): void {
    if (!this.isClosed) this.res.end();
  }

  /**
   * Cuts the connection without finishing the response (a broken stream), once what was written
   * has reached the socket. A browser's fetch drops what its page has not read yet when the body
   * fails, so only the frames the page read before the break are sure to reach it.
   */
  async break(): Promise<void> {
    if (!this.isClosed) await new Promise<void>((resolve) => this.res.write("", () => resolve()));
    this.res.destroy();
  }
}

interface Route {
  method: string;
  segments: string[];
  handler: Handler;
}

export function splitPath(path: string): string[] {
  return path.split("/").filter((segment) => segment.length > 0);
}

/** Matches a pattern ("/a/:id", "/a/*" for any rest) against a path; returns the parameters or null. */
export function matchPath(
  pattern: string | string[],
  path: string | string[],
): Record<string, string> | null {
  const want = typeof pattern === "string" ? splitPath(pattern) : pattern;
  const have = typeof path === "string" ? splitPath(path) : path;
  const params: Record<string, string> = {};
  for (let index = 0; index < want.length; index++) {
    const segment = want[index]!;
    if (segment === "*" && index === want.length - 1) return params;
    const actual = have[index];
    if (actual === undefined) return null;
    if (segment.startsWith(":")) {
      try {
        params[segment.slice(1)] = decodeURIComponent(actual);
      } catch {
        return null;
      }
    } else if (segment !== actual) return null;
  }
  return want.length === have.length ? params : null;
}

/** The answer of a control action: a status and an optional JSON value. */
export interface ControlReply {
  status: number;
  value?: unknown;
}

/** A control action of a route module; it receives the request body parsed as JSON (undefined when empty). */
export type ControlAction = (body: unknown) => ControlReply | Promise<ControlReply>;

export class Router {
  private readonly routes: Route[] = [];
  private readonly resetHooks: (() => void)[] = [];
  private readonly closeHooks: (() => void)[] = [];
  private readonly userDeletedHooks: ((userId: string) => void)[] = [];
  private readonly controlActions = new Map<string, ControlAction>();

  /** @param dataDir where routes keep their files (users, data) */
  constructor(readonly dataDir: string) {}

  /** Called on every reset of the stand-in (tests clearing their scripted state). */
  onReset(hook: () => void): void {
    this.resetHooks.push(hook);
  }

  runResetHooks(): void {
    for (const hook of this.resetHooks) hook();
  }

  /** Called with the id of a deleted account: each module drops what it keeps of that user. */
  onUserDeleted(hook: (userId: string) => void): void {
    this.userDeletedHooks.push(hook);
  }

  runUserDeletedHooks(userId: string): void {
    for (const hook of this.userDeletedHooks) {
      // The account is gone already: one module that cannot drop its data must not keep the
      // later ones holding theirs.
      try {
        hook(userId);
      } catch (error) {
        console.warn(
          "[standin] Dropping a deleted user's data failed:",
          error instanceof Error ? error.message : String(error),
        );
      }
    }
  }

  /** Called when the stand-in closes (timers a route module started). */
  onClose(hook: () => void): void {
    this.closeHooks.push(hook);
  }

  runCloseHooks(): void {
    for (const hook of this.closeHooks) hook();
  }

  /** Adds a control action under "<METHOD> <name>" (for "POST /__standin/<name>"); names are unique. */
  onControl(method: Method, name: string, action: ControlAction): void {
    const key = `${method} ${name}`;
    if (this.controlActions.has(key)) throw new Error(`control action ${key} is already defined`);
    this.controlActions.set(key, action);
  }

  controlAction(key: string): ControlAction | undefined {
    return this.controlActions.get(key);
  }

  route(method: Method, pattern: string, handler: Handler): this {
    this.routes.push({ method, segments: splitPath(pattern), handler });
    return this;
  }

  get(pattern: string, handler: Handler): this {
    return this.route("GET", pattern, handler);
  }
  post(pattern: string, handler: Handler): this {
    return this.route("POST", pattern, handler);
  }
  put(pattern: string, handler: Handler): this {
    return this.route("PUT", pattern, handler);
  }
  patch(pattern: string, handler: Handler): this {
    return this.route("PATCH", pattern, handler);
  }
  delete(pattern: string, handler: Handler): this {
    return this.route("DELETE", pattern, handler);
  }

  /** The handler for a request and its parameters; `allowed` lists the methods of a path that exists. */
  find(
    method: string,
    path: string,
  ): { handler: Handler; params: Record<string, string> } | { allowed: string[] } {
    const segments = splitPath(path);
    const allowed: string[] = [];
    for (const route of this.routes) {
      const params = matchPath(route.segments, segments);
      if (!params) continue;
      if (route.method === method) return { handler: route.handler, params };
      allowed.push(route.method);
    }
    return { allowed };
  }
}

export function createContext(
  req: IncomingMessage,
  res: ServerResponse,
  url: URL,
  params: Record<string, string>,
  body: Buffer,
  baseHeaders: () => OutgoingHttpHeaders,
): RequestContext {
  const send = (status: number, payload?: string | Buffer, headers: OutgoingHttpHeaders = {}) => {
    if (res.headersSent) return;
    res.writeHead(status, { ...baseHeaders(), ...headers });
    res.end(payload);
  };
  return {
    req,
    res,
    method: req.method ?? "GET",
    path: url.pathname,
    query: url.searchParams,
    params,
    headers: req.headers,
    body,
    json() {
      if (body.length === 0) return undefined;
      try {
        return JSON.parse(body.toString("utf8"));
      } catch {
        return undefined;
      }
    },
    send,
    sendJson(status, value, headers = {}) {
      send(status, JSON.stringify(value), { "content-type": "application/json; charset=utf-8", ...headers });
    },
    sse(options = {}) {
      res.writeHead(options.status ?? 200, {
        ...baseHeaders(),
        "content-type": "text/event-stream; charset=utf-8",
        "cache-control": "no-cache",
        connection: "keep-alive",
        ...options.headers,
      });
      res.flushHeaders();
      return new SseWriter(res);
    },
  };
}
