// Crash-report ingestion stub for the `local` configuration: accepts envelopes on loopback so the
// native crash reporter has somewhere real to send, and keeps the last few for inspection.
import { readFileSync } from "node:fs";
import type { IncomingMessage, ServerResponse } from "node:http";
import { createServer } from "node:https";
import { resolve } from "node:path";
import { listenOnLoopback } from "./loopback";
import { DEFAULT_CA_DIR } from "./server";

export const INGEST_PORT = 47444;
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
    const match = /^\/api\/([^/]+)\/envelope\/?$/.exec(req.url ?? "");
    if (req.method !== "POST" || !match) {
      res.writeHead(404).end();
      return;
    }
    const chunks: Buffer[] = [];
    let size = 0;
    req.on("data", (chunk: Buffer) => {
      size += chunk.length;
      if (size > MAX_BODY) {
        res.writeHead(413).end();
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
      res.writeHead(200, { "content-type": "application/json" }).end("{}");
    });
  };
  const { port, close } = await listenOnLoopback(
    () => createServer(tls, handler),
    options.port ?? INGEST_PORT,
  );
  return { url: `https://localhost:${port}`, envelopes, close };
}
