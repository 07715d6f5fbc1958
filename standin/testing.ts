// Test support: a stand-in with chosen route modules in a throw-away folder, and JSON calls to it
// over TLS that trust exactly its test CA.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { request as httpsRequest } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { type RequestContext, Router } from "./router";
import type { RouteModule } from "./routes";
import { AUTH_DATA_FILE } from "./routes/auth";
import { DEMO_EMAIL, demoPassword } from "./routes/authData";
import { type Standin, startStandin } from "./server";

export interface CallOptions {
  method?: string;
  body?: unknown;
  token?: string;
  headers?: Record<string, string>;
}

export interface TestStandin {
  readonly standin: Standin;
  /** The test CA the stand-in's certificate is issued by. */
  readonly ca: Buffer;
  call(path: string, options?: CallOptions): Promise<{ status: number; json: unknown }>;
  /** Registers a user; its access token. */
  signUp(email: string, password?: string): Promise<string>;
  signIn(email: string, password: string): Promise<string>;
  /** The demo account's access token. */
  signInDemo(): Promise<string>;
  /** Stops and starts the stand-in on the same data folder. */
  restart(): Promise<void>;
  close(): Promise<void>;
}

/** One JSON request to a stand-in at `baseUrl` that trusts only `ca`. */
export function jsonCall(
  baseUrl: string,
  ca: Buffer,
  path: string,
  options: CallOptions = {},
): Promise<{ status: number; json: unknown }> {
  const headers: Record<string, string> = { ...options.headers };
  const text = options.body === undefined ? undefined : JSON.stringify(options.body);
  if (text !== undefined) {
    headers["content-type"] = "application/json";
    // Node sends a DELETE body neither chunked nor sized unless told its length.
    headers["content-length"] = String(Buffer.byteLength(text));
  }
  if (options.token) headers.authorization = `Bearer ${options.token}`;
  return new Promise((resolve, reject) => {
    const req = httpsRequest(`${baseUrl}${path}`, { method: options.method ?? "GET", ca, headers }, (res) => {
      const chunks: Buffer[] = [];
      res.on("data", (c: Buffer) => chunks.push(c));
      res.on("end", () => {
        const text = Buffer.concat(chunks).toString("utf8");
        resolve({ status: res.statusCode ?? 0, json: text ? JSON.parse(text) : undefined });
      });
      res.on("error", reject);
    });
    req.on("error", reject);
    req.end(text);
  });
}

export async function startTestStandin(routes: readonly RouteModule[]): Promise<TestStandin> {
  const dir = mkdtempSync(join(tmpdir(), "standin-test-"));
  execFileSync("bash", [join(import.meta.dirname, "make-ca.sh"), join(dir, "ca")], { stdio: "ignore" });
  const ca = readFileSync(join(dir, "ca", "ca.pem"));
  const dataDir = join(dir, "data");
  const start = () => startStandin({ port: 0, caDir: join(dir, "ca"), dataDir, routes });
  let standin = await start();

  const call: TestStandin["call"] = (path, options) => jsonCall(standin.url, ca, path, options);
  const token = async (path: string, body: unknown) =>
    ((await call(path, { method: "POST", body })).json as { accessToken: string }).accessToken;

  return {
    get standin() {
      return standin;
    },
    ca,
    call,
    signUp: (email, password = "password-1") => token("/auth/register", { email, password }),
    signIn: (email, password) => token("/auth/login", { email, password }),
    signInDemo: () =>
      token("/auth/login", { email: DEMO_EMAIL, password: demoPassword(join(dataDir, AUTH_DATA_FILE)) }),
    restart: async () => {
      await standin.close();
      standin = await start();
    },
    close: async () => {
      await standin.close();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

/** A GET straight through the routes of `modules`, without a server: the status and JSON body. */
export function routeGetter(...modules: readonly RouteModule[]) {
  const router = new Router("/nonexistent");
  for (const module of modules) module.register(router);
  return (pathAndQuery: string): { status: number; body: Record<string, unknown> } => {
    const url = new URL(pathAndQuery, "https://localhost");
    const found = router.find("GET", url.pathname);
    if (!("handler" in found)) throw new Error(`no route for ${url.pathname}`);
    let answer: { status: number; body: Record<string, unknown> } | undefined;
    const context = {
      query: url.searchParams,
      params: found.params,
      sendJson: (status: number, body: Record<string, unknown>) => {
        answer = { status, body };
      },
    } as unknown as RequestContext;
    void found.handler(context);
    if (!answer) throw new Error("the route did not answer");
    return answer;
  };
}
