// The service stand-in: HTTPS on loopback with a certificate of the build's test CA, the routes of
// routes/, a request log and scripted answers and faults, steerable in-process or over
// "/__standin/" control endpoints.
import { mkdirSync, readFileSync } from "node:fs";
import type { IncomingMessage, OutgoingHttpHeaders, ServerResponse } from "node:http";
import { createServer } from "node:https";
import { dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { Control, isScriptedAnswer, type LoggedRequest, type ScriptedAnswer } from "./control";
import { readForm } from "./form";
import { listenOnLoopback } from "./loopback";
import { createContext, Router, SseWriter, sseFrame } from "./router";
import { type AppConfigScenario, setAppConfigBase } from "./routes/appConfig";
import { ROUTE_MODULES, type RouteModule } from "./routes/index";

export const STANDIN_PORT = 47443;
/** The origin the web build is served from by the e2e harness and `make run`. */
export const WEB_ORIGIN = "http://localhost:47480";
/** The origin of the page inside the desktop shell. */
export const SHELL_ORIGIN = "zuvo://localhost";
export const CONTROL_PREFIX = "/__standin/";

const REPO_ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "..");
export const DEFAULT_CA_DIR = resolve(REPO_ROOT, "build/standin-ca");
export const DEFAULT_DATA_DIR = resolve(REPO_ROOT, ".standin-data");

// The last four are the messaging SDK's own (its cloud is emulated here too).
const ALLOWED_HEADERS =
  "Authorization, Content-Type, X-Client, Idempotency-Key, X-Device-Id, Accept, x-goog-api-key, x-goog-firebase-installations-auth, x-firebase-client";
const ALLOWED_METHODS = "GET, POST, PUT, PATCH, DELETE, OPTIONS";
/** Answer headers the page must be able to read across origins (the retry delay of a 429). */
const EXPOSED_HEADERS = "Retry-After, Content-Type";
const MAX_BODY_BYTES = 16 * 1024 * 1024;
/** Document uploads take a 20 MiB file plus the form around it. */
const UPLOAD_PATH = "/attachments/upload";
const MAX_UPLOAD_BODY_BYTES = 21 * 1024 * 1024;

export interface StandinOptions {
  port?: number;
  /** Folder with server.pem and server-key.pem from make-ca.sh. */
  caDir?: string;
  dataDir?: string;
  /** Route modules to mount; the registered list by default. */
  routes?: readonly RouteModule[];
  /** What /app/config answers until a script says otherwise ("quiet": no announcement to cover a test). */
  appConfig?: AppConfigScenario;
}

export interface Standin {
  /** "https://localhost:<port>" */
  url: string;
  port: number;
  router: Router;
  close(): Promise<void>;
  script(answer: ScriptedAnswer | ScriptedAnswer[]): void;
  log(): LoggedRequest[];
  reset(): void;
}

/** CORS headers for a request from `origin`: only the web build (with credentials) and the shell. */
export function corsHeaders(origin: string | undefined): OutgoingHttpHeaders {
  if (origin !== WEB_ORIGIN && origin !== SHELL_ORIGIN) return { vary: "Origin" };
  return {
    "access-control-allow-origin": origin,
    "access-control-expose-headers": EXPOSED_HEADERS,
    ...(origin === WEB_ORIGIN ? { "access-control-allow-credentials": "true" } : {}),
    vary: "Origin",
  };
}

function readBody(req: IncomingMessage, limit = MAX_BODY_BYTES): Promise<Buffer | null> {
  return new Promise((resolveBody, reject) => {
    const chunks: Buffer[] = [];
    let size = 0;
    // Past the limit the rest is read and dropped: cutting the socket mid-upload races the 413
    // and the client sees a reset instead of the answer.
    req.on("data", (chunk: Buffer) => {
      size += chunk.length;
      if (size <= limit) chunks.push(chunk);
      else chunks.length = 0;
    });
    req.on("end", () => resolveBody(size > limit ? null : Buffer.concat(chunks)));
    req.on("error", reject);
  });
}

/** What the log keeps of a body: for a multipart form, its fields and the files' names, types and sizes. */
async function loggedBody(headers: IncomingMessage["headers"], body: Buffer): Promise<string> {
  const form = await readForm(headers["content-type"], body);
  if (!form) return headers["content-type"]?.startsWith("multipart/") ? "" : body.toString("utf8");
  const fields: Record<string, string> = {};
  const files: { field: string; name: string; type: string; size: number }[] = [];
  for (const [field, value] of form) {
    if (typeof value === "string") fields[field] = value;
    else files.push({ field, name: value.name, type: value.type, size: value.size });
  }
  return JSON.stringify({ fields, files });
}

const sleep = (ms: number) => new Promise<void>((r) => setTimeout(r, ms));

async function answerScripted(
  answer: ScriptedAnswer,
  res: ServerResponse,
  cors: OutgoingHttpHeaders,
): Promise<void> {
  if (answer.delayMs) await sleep(answer.delayMs);
  if (answer.fault === "reset") {
    res.socket?.destroy();
    return;
  }
  if (answer.fault === "stall") {
    await new Promise<void>((r) => res.once("close", () => r()));
    return;
  }
  const status = answer.status ?? 200;
  if (answer.stream) {
    res.writeHead(status, {
      ...cors,
      "content-type": "text/event-stream; charset=utf-8",
      "cache-control": "no-cache",
      ...answer.headers,
    });
    res.flushHeaders();
    const writer = new SseWriter(res);
    const frames = answer.stream.frames.map((f) => (typeof f === "string" ? f : sseFrame(f)));
    if (answer.stream.splitAt?.length) {
      await writer.write(frames.join(""), {
        splitAt: answer.stream.splitAt,
        gapMs: answer.stream.gapMs ?? 0,
      });
    } else {
      for (const [index, frame] of frames.entries()) {
        if (index > 0 && answer.stream.gapMs) await sleep(answer.stream.gapMs);
        await writer.write(frame);
      }
    }
    if (answer.stream.until) await answer.stream.until;
    const after = answer.stream.after ?? "end";
    if (after === "break") await writer.break();
    else if (after === "stall") await writer.stall();
    else writer.end();
    return;
  }
  const isText = typeof answer.body === "string";
  const payload =
    answer.body === undefined ? undefined : isText ? (answer.body as string) : JSON.stringify(answer.body);
  res.writeHead(status, {
    ...cors,
    ...(payload !== undefined && !isText ? { "content-type": "application/json; charset=utf-8" } : {}),
    ...answer.headers,
  });
  res.end(payload);
}

export async function startStandin(options: StandinOptions = {}): Promise<Standin> {
  const caDir = options.caDir ?? DEFAULT_CA_DIR;
  const dataDir = options.dataDir ?? DEFAULT_DATA_DIR;
  mkdirSync(dataDir, { recursive: true });
  let tls: { cert: Buffer; key: Buffer };
  try {
    tls = {
      cert: readFileSync(resolve(caDir, "server.pem")),
      key: readFileSync(resolve(caDir, "server-key.pem")),
    };
  } catch {
    throw new Error(`stand-in certificate missing in ${caDir}: run bash standin/make-ca.sh ${caDir}`);
  }

  const router = new Router(dataDir);
  for (const module of options.routes ?? ROUTE_MODULES) module.register(router);
  if (options.appConfig) setAppConfigBase(router, options.appConfig);
  const control = new Control();
  let inFlight = 0;

  const reset = () => {
    control.reset();
    router.runResetHooks();
  };
  const script = (answer: ScriptedAnswer | ScriptedAnswer[]) => {
    for (const one of Array.isArray(answer) ? answer : [answer]) control.script(one);
  };

  async function handleControl(
    method: string,
    path: string,
    body: Buffer,
    res: ServerResponse,
  ): Promise<void> {
    const reply = (status: number, value?: unknown) => {
      res.writeHead(status, value === undefined ? {} : { "content-type": "application/json; charset=utf-8" });
      res.end(value === undefined ? undefined : JSON.stringify(value));
    };
    const action = `${method} ${path.slice(CONTROL_PREFIX.length)}`;
    // One reading of a control body for every action; an empty body is `undefined`, not an error.
    const json = (): { value: unknown } | null => {
      try {
        return { value: body.length === 0 ? undefined : JSON.parse(body.toString("utf8")) };
      } catch {
        return null;
      }
    };
    const notJson = () => reply(400, { message: "body is not JSON" });
    switch (action) {
      case "GET health":
        return reply(200, { ok: true });
      case "GET log":
        return reply(200, { requests: control.log() });
      case "DELETE log":
        control.clearLog();
        return reply(204);
      case "POST reset":
        reset();
        return reply(204);
      case "POST script": {
        const parsed = json()?.value;
        if (parsed === undefined) return notJson();
        const answers = Array.isArray(parsed) ? parsed : [parsed];
        if (!answers.every(isScriptedAnswer)) return reply(400, { message: "not a scripted answer" });
        script(answers);
        return reply(204);
      }
      default: {
        const routeAction = router.controlAction(action);
        if (!routeAction) return reply(404, { message: "unknown control request" });
        const parsed = json();
        if (!parsed) return notJson();
        const answer = await routeAction(parsed.value);
        return reply(answer.status, answer.value);
      }
    }
  }

  async function handle(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const arrivedWith = inFlight++;
    res.once("close", () => {
      inFlight--;
    });
    const method = (req.method ?? "GET").toUpperCase();
    const url = new URL(req.url ?? "/", "https://localhost");
    const origin = typeof req.headers.origin === "string" ? req.headers.origin : undefined;
    const cors = corsHeaders(origin);
    const body = await readBody(req, url.pathname === UPLOAD_PATH ? MAX_UPLOAD_BODY_BYTES : MAX_BODY_BYTES);
    if (body === null) {
      res.writeHead(413, cors).end();
      return;
    }
    if (url.pathname.startsWith(CONTROL_PREFIX)) {
      await handleControl(method, url.pathname, body, res);
      return;
    }
    control.record({
      method,
      path: url.pathname,
      query: url.search,
      headers: req.headers,
      body: await loggedBody(req.headers, body),
      time: Date.now(),
      inFlight: arrivedWith,
    });
    if (method === "OPTIONS") {
      const preflight =
        "access-control-allow-origin" in cors
          ? {
              "access-control-allow-methods": ALLOWED_METHODS,
              "access-control-allow-headers": ALLOWED_HEADERS,
              "access-control-max-age": "600",
            }
          : {};
      res.writeHead(204, { ...cors, ...preflight }).end();
      return;
    }
    const scripted = control.take(method, url.pathname);
    if (scripted?.fault === "reset-after-apply") {
      // The route applies the request; its answer is cut after the headers, so that no client
      // takes the lost answer for a connection that never got through and sends it again.
      res.end = (() => {
        res.flushHeaders();
        setImmediate(() => res.socket?.destroy());
        return res;
      }) as typeof res.end;
    } else if (scripted) {
      await answerScripted(scripted, res, cors);
      return;
    }
    const found = router.find(method, url.pathname);
    const context = createContext(req, res, url, "params" in found ? found.params : {}, body, () => cors);
    if (!("handler" in found)) {
      if (found.allowed.length > 0) {
        context.sendJson(
          405,
          { message: "Method Not Allowed", statusCode: 405 },
          { allow: found.allowed.join(", ") },
        );
      } else {
        context.sendJson(404, { message: "Not Found", statusCode: 404 });
      }
      return;
    }
    await found.handler(context);
  }

  const listener = (req: IncomingMessage, res: ServerResponse) => {
    handle(req, res).catch((error: unknown) => {
      console.error("[standin] handler failed:", error instanceof Error ? error.message : error);
      if (!res.headersSent) {
        res.writeHead(500, {
          "content-type": "application/json; charset=utf-8",
          ...corsHeaders(req.headers.origin),
        });
        res.end(JSON.stringify({ message: "Internal Server Error", statusCode: 500 }));
      } else res.destroy();
    });
  };

  const { port, close } = await listenOnLoopback(
    () => createServer({ ...tls }, listener),
    options.port ?? STANDIN_PORT,
  );

  return {
    url: `https://localhost:${port}`,
    port,
    router,
    script,
    log: () => control.log(),
    reset,
    close: async () => {
      router.runCloseHooks();
      await close();
    },
  };
}
