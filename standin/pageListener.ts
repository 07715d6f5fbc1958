// What the stand-in's telemetry listeners share: they are called by the page from its own origins,
// answer preflights, and read bodies up to a limit.
import type { IncomingMessage, ServerResponse } from "node:http";
import { SHELL_ORIGIN, WEB_ORIGIN } from "./server";

/** The web build served from another loopback host: its crash reports are not dropped as local ones. */
export const OTHER_HOST_WEB_ORIGIN = `http://127.0.0.2:${new URL(WEB_ORIGIN).port}`;
const PAGE_ORIGINS: ReadonlySet<string> = new Set([WEB_ORIGIN, SHELL_ORIGIN, OTHER_HOST_WEB_ORIGIN]);
const MAX_BODY = 10 * 1024 * 1024;

export function pageCors(origin: string | undefined, credentials = false): Record<string, string> {
  if (!origin || !PAGE_ORIGINS.has(origin)) return { vary: "Origin" };
  return {
    "access-control-allow-origin": origin,
    ...(credentials ? { "access-control-allow-credentials": "true" } : {}),
    vary: "Origin",
  };
}

export function answerPreflight(res: ServerResponse, cors: Record<string, string>): void {
  res
    .writeHead(204, {
      ...cors,
      "access-control-allow-methods": "POST, GET, OPTIONS",
      "access-control-allow-headers": "content-type",
      "access-control-max-age": "600",
    })
    .end();
}

/** Calls `done` with the body as text; a body over 10 MB is answered 413 instead. */
export function readPageBody(
  req: IncomingMessage,
  res: ServerResponse,
  cors: Record<string, string>,
  done: (text: string) => void,
): void {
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
    if (!res.writableEnded) done(Buffer.concat(chunks).toString("utf8"));
  });
}
