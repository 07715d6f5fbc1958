// Serves the web build on its fixed origin with the single-page fallback: a path that names no
// file gets the page shell, except under "/assets/" and "/.well-known/" and for file names.
import { createReadStream, statSync } from "node:fs";
import { createServer, type IncomingMessage, type ServerResponse } from "node:http";
import { extname, join, normalize, resolve, sep } from "node:path";
import { listenOnLoopback } from "../../standin/loopback";

const TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".ico": "image/x-icon",
  ".txt": "text/plain; charset=utf-8",
  ".md": "text/markdown; charset=utf-8",
  ".woff2": "font/woff2",
  ".map": "application/json",
};

/** What "/zuvo-sw-kill.json" answers: the built file, a kill request, a kill request as HTML, or nothing. */
export type KillFileMode = "none" | "kill" | "text/html" | "404";

export interface StaticServer {
  origin: string;
  /** Switches the operators' kill file; it is always served with "no-store". */
  setKillFile(mode: KillFileMode): void;
  close(): Promise<void>;
}

const KILL_FILE_PATH = "/zuvo-sw-kill.json";
const KILL_REQUEST = JSON.stringify({ kill: true, version: "zuvo-shell-v3" });

function fileAt(root: string, urlPath: string): string | null {
  let decoded: string;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  const candidate = normalize(join(root, decoded));
  if (candidate !== root && !candidate.startsWith(root + sep)) return null;
  try {
    return statSync(candidate).isFile() ? candidate : null;
  } catch {
    return null;
  }
}

const noFallback = (path: string) =>
  path.startsWith("/assets/") || path.startsWith("/.well-known/") || extname(path) !== "";

/** Serves on 127.0.0.1 and, where the machine has it, ::1: "localhost" means either to a browser. */
export async function startStaticServer(options: { root: string; port: number }): Promise<StaticServer> {
  const root = resolve(options.root);
  let killFile: KillFileMode = "none";
  const handler = (req: IncomingMessage, res: ServerResponse) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { allow: "GET, HEAD" }).end();
      return;
    }
    const path = new URL(req.url ?? "/", "http://localhost").pathname;
    if (path === KILL_FILE_PATH && killFile !== "none") {
      const type = killFile === "text/html" ? "text/html; charset=utf-8" : "application/json";
      res.writeHead(killFile === "404" ? 404 : 200, { "content-type": type, "cache-control": "no-store" });
      res.end(killFile === "404" ? "" : KILL_REQUEST);
      return;
    }
    let file = fileAt(root, path === "/" ? "/index.html" : path);
    if (!file && !noFallback(path)) file = fileAt(root, "/index.html");
    if (!file) {
      res.writeHead(404, { "content-type": "text/plain; charset=utf-8" }).end("Not Found");
      return;
    }
    const type = TYPES[extname(file)] ?? "application/octet-stream";
    const cache = file.includes(`${sep}assets${sep}`)
      ? "public, max-age=31536000, immutable"
      : path === KILL_FILE_PATH
        ? "no-store"
        : "no-cache";
    res.writeHead(200, { "content-type": type, "cache-control": cache });
    if (req.method === "HEAD") res.end();
    else createReadStream(file).pipe(res);
  };
  const { port, close } = await listenOnLoopback(() => createServer(handler), options.port);
  return {
    origin: `http://localhost:${port}`,
    setKillFile: (mode) => {
      killFile = mode;
    },
    close,
  };
}
