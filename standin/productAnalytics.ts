// Product-analytics stand-in for the `local` configuration (its ingestion and asset host): logs each
// POST decoded, answers the library's start-up configuration with session recording on (or off, for
// runs that do not look at recordings: recording costs each page a share of its main thread), and serves
// the installed library's own files for the lazy loads of its core module. Tests read what arrived
// at GET /__product/requests.
import { existsSync, readFileSync } from "node:fs";
import type { IncomingMessage, ServerResponse } from "node:http";
import { createServer } from "node:https";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { listenOnLoopback } from "./loopback";
import { answerPreflight, pageCors, readPageBody } from "./pageListener";
import { DEFAULT_CA_DIR } from "./server";

export const PRODUCT_ANALYTICS_PORT = 47445;
export const PRODUCT_REQUESTS_PATH = "/__product/requests";
const KEEP = 500;

export interface ProductRequest {
  method: string;
  path: string;
  /** The body as JSON where it decodes (plain, or base64 in a `data` form field), else its text. */
  body: unknown;
}

export interface ProductAnalyticsStub {
  url: string;
  requests: ProductRequest[];
  close(): Promise<void>;
}

/** The start-up configuration the listener answers: session recording on, nothing else. */
export const RECORDING_CONFIG = {
  sessionRecording: { endpoint: "/s/", recorderVersion: "v2" },
  supportedCompression: [],
  autocapture_opt_out: false,
  capturePerformance: false,
  surveys: false,
  heatmaps: false,
  siteApps: [],
};

export function decodeProductBody(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    // Not plain JSON.
  }
  const data = new URLSearchParams(text).get("data");
  if (data !== null) {
    try {
      return JSON.parse(Buffer.from(data, "base64").toString("utf8"));
    } catch {
      // Not base64 JSON either.
    }
  }
  return text;
}

function libraryDist(): string {
  const require = createRequire(import.meta.url);
  return join(dirname(require.resolve("posthog-js/package.json")), "dist");
}

/** The same configuration with session recording off. */
export const NO_RECORDING_CONFIG = { ...RECORDING_CONFIG, sessionRecording: false };

export async function startProductAnalyticsStub(
  options: { port?: number; caDir?: string; quiet?: boolean; recording?: boolean } = {},
): Promise<ProductAnalyticsStub> {
  const caDir = options.caDir ?? DEFAULT_CA_DIR;
  const startup = options.recording === false ? NO_RECORDING_CONFIG : RECORDING_CONFIG;
  const dist = libraryDist();
  const requests: ProductRequest[] = [];
  const tls = {
    cert: readFileSync(resolve(caDir, "server.pem")),
    key: readFileSync(resolve(caDir, "server-key.pem")),
  };
  const handler = (req: IncomingMessage, res: ServerResponse) => {
    const cors = pageCors(req.headers.origin, true);
    const path = (req.url ?? "").split("?")[0] ?? "";
    const json = (status: number, body: unknown) =>
      res.writeHead(status, { ...cors, "content-type": "application/json" }).end(JSON.stringify(body));
    if (req.method === "OPTIONS") return answerPreflight(res, cors);
    if (req.method === "GET") {
      if (path === PRODUCT_REQUESTS_PATH) return json(200, requests);
      const config = /^\/array\/([^/]+)\/config(\.js)?$/.exec(path);
      if (config) {
        if (!config[2]) return json(200, startup);
        const script = `(window._POSTHOG_REMOTE_CONFIG = window._POSTHOG_REMOTE_CONFIG || {})[${JSON.stringify(
          decodeURIComponent(config[1] ?? ""),
        )}] = ${JSON.stringify({ config: startup, siteApps: [] })};`;
        res.writeHead(200, { ...cors, "content-type": "application/javascript" }).end(script);
        return;
      }
      // "/static/<file>.js" and "/static/<version>/<file>.js": the installed package's own files.
      const file = /^\/static\/(?:[\w.-]+\/)?([\w.-]+\.js)$/.exec(path)?.[1];
      if (file && existsSync(join(dist, file))) {
        res
          .writeHead(200, { ...cors, "content-type": "application/javascript" })
          .end(readFileSync(join(dist, file)));
        return;
      }
      res.writeHead(404, cors).end();
      return;
    }
    if (req.method !== "POST") {
      res.writeHead(405, cors).end();
      return;
    }
    readPageBody(req, res, cors, (text) => {
      const body = decodeProductBody(text);
      requests.push({ method: "POST", path, body });
      if (requests.length > KEEP) requests.shift();
      if (!options.quiet) console.log(`[product] POST ${path} ${JSON.stringify(body).slice(0, 300)}`);
      if (path.startsWith("/flags"))
        return json(200, { ...startup, featureFlags: {}, errorsWhileComputingFlags: false });
      json(200, { status: 1 });
    });
  };
  const { port, close } = await listenOnLoopback(
    () => createServer(tls, handler),
    options.port ?? PRODUCT_ANALYTICS_PORT,
  );
  return { url: `https://localhost:${port}`, requests, close };
}
