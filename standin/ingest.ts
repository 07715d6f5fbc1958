// Crash-report ingestion stub for the `local` configuration: accepts envelopes on loopback so the
// native crash reporter and the page's SDK have somewhere real to send, and keeps the last few for
// inspection (GET /__ingest/envelopes). The page's SDK puts its key in the query and posts
// cross-origin, so the path is matched without the query and the page origins get CORS answers.
import { readFileSync } from "node:fs";
import type { IncomingMessage, ServerResponse } from "node:http";
import { createServer } from "node:https";
import { resolve } from "node:path";
import { listenOnLoopback } from "./loopback";
import { DEFAULT_CA_DIR, SHELL_ORIGIN, WEB_ORIGIN } from "./server";

export const INGEST_PORT = 47444;
export const INGEST_ENVELOPES_PATH = "/__ingest/envelopes";
/** The web build served from another loopback host: its reports are not dropped as local ones. */
export const OTHER_HOST_WEB_ORIGIN = `http://127.0.0.2:${new URL(WEB_ORIGIN).port}`;
const PAGE_ORIGINS: ReadonlySet<string> = new Set([WEB_ORIGIN, SHELL_ORIGIN, OTHER_HOST_WEB_ORIGIN]);
const KEEP = 50;
const MAX_BODY = 10 * 1024 * 1024;

export interface ReceivedEnvelope {
  project: string;
  header: unknown;
  items: string[];
}

export interface IngestStub {
  url: string;
  envelopes: ReceivedEnvelope[];
  close(): Promise<void>;
}

/** Splits an envelope (newline-delimited JSON header, then item headers and payloads) into its lines. */
export function parseEnvelope(body: string): { header: unknown; items: string[] } {
  const [first = "", ...rest] = body.split("\n");
  let header: unknown = null;
  try {
    header = JSON.parse(first);
  } catch {
    header = null;
  }
  return { header, items: rest.filter((line) => line.length > 0) };
}

export async function startIngestStub(options: { port?: number; caDir?: string } = {}): Promise<IngestStub> {
  const caDir = options.caDir ?? DEFAULT_CA_DIR;
  const envelopes: ReceivedEnvelope[] = [];
  const tls = {
    cert: readFileSync(resolve(caDir, "server.pem")),
    key: readFileSync(resolve(caDir, "server-key.pem")),
  };
  const handler = (req: IncomingMessage, res: ServerResponse) => {
    const origin = req.headers.origin;
    const cors: Record<string, string> =
      origin && PAGE_ORIGINS.has(origin)
        ? { "access-control-allow-origin": origin, vary: "Origin" }
        : { vary: "Origin" };
    const path = (req.url ?? "").split("?")[0] ?? "";
    if (req.method === "OPTIONS") {
      res
        .writeHead(204, {
          ...cors,
          "access-control-allow-methods": "POST, GET, OPTIONS",
          "access-control-allow-headers": "content-type",
          "access-control-max-age": "600",
        })
        .end();
      return;
    }
    if (req.method === "GET" && path === INGEST_ENVELOPES_PATH) {
      res.writeHead(200, { ...cors, "content-type": "application/json" }).end(JSON.stringify(envelopes));
      return;
    }
    const match = /^\/api\/([^/]+)\/envelope\/?$/.exec(path);
    if (req.method !== "POST" || !match) {
      res.writeHead(404, cors).end();
      return;
    }
    const chunks: Buffer[] = [];
    let size = 0;
    req.on("data", (chunk: Buffer) => {
      size += chunk.length;
      if (size > MAX_BODY) {
        res.writeHead(413, cors).end();
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on("end", () => {
      if (res.writableEnded) return;
      const parsed = parseEnvelope(Buffer.concat(chunks).toString("utf8"));
      envelopes.push({ project: match[1] ?? "", ...parsed });
      if (envelopes.length > KEEP) envelopes.shift();
      console.log(`[ingest] envelope for project ${match[1]} (${parsed.items.length} lines)`);
      res.writeHead(200, { ...cors, "content-type": "application/json" }).end("{}");
    });
  };
  const { port, close } = await listenOnLoopback(
    () => createServer(tls, handler),
    options.port ?? INGEST_PORT,
  );
  return { url: `https://localhost:${port}`, envelopes, close };
}
