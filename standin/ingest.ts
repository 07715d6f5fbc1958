// Crash-report ingestion stub for the `local` configuration: accepts envelopes on loopback so the
// native crash reporter and the page's SDK have somewhere real to send, and keeps the last few for
// inspection (GET /__ingest/envelopes). The page's SDK puts its key in the query and posts
// cross-origin, so the path is matched without the query and the page origins get CORS answers.
import { readFileSync } from "node:fs";
import type { IncomingMessage, ServerResponse } from "node:http";
import { createServer } from "node:https";
import { resolve } from "node:path";
import { listenOnLoopback } from "./loopback";
import { answerPreflight, pageCors, readPageBody } from "./pageListener";
import { DEFAULT_CA_DIR } from "./server";

export const INGEST_PORT = 47444;
export const INGEST_ENVELOPES_PATH = "/__ingest/envelopes";

const KEEP = 50;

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
    const cors = pageCors(req.headers.origin);
    const path = (req.url ?? "").split("?")[0] ?? "";
    if (req.method === "OPTIONS") return answerPreflight(res, cors);
    if (req.method === "GET" && path === INGEST_ENVELOPES_PATH) {
      res.writeHead(200, { ...cors, "content-type": "application/json" }).end(JSON.stringify(envelopes));
      return;
    }
    const match = /^\/api\/([^/]+)\/envelope\/?$/.exec(path);
    if (req.method !== "POST" || !match) {
      res.writeHead(404, cors).end();
      return;
    }
    readPageBody(req, res, cors, (text) => {
      const parsed = parseEnvelope(text);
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
