// The real executable under Xvfb, driven by WebKitWebDriver over plain WebDriver HTTP calls.
// Each test gets its own display, driver port and XDG folders, and stops all three afterwards.
import { type ChildProcess, spawn } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
export const repoRoot = resolve(here, "../..");
export const executable = process.env.ZUVO_EXE ?? join(repoRoot, "build/zuvo-terminal");
export const artifactsDir = join(repoRoot, process.env.ZUVO_E2E_ARTIFACTS ?? "build/e2e-desktop");

/** The longest a session request may take: the program starts in seconds even on two cores. */
const SESSION_REQUEST_MS = 90_000;

const sleep = (ms: number) => new Promise<void>((done) => setTimeout(done, ms));

/** Polls `probe` until it yields a value or the time runs out. */
export async function waitFor<T>(
  what: string,
  probe: () => Promise<T | undefined>,
  timeoutMs = 20_000,
): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let lastError: unknown;
  while (Date.now() < deadline) {
    try {
      const value = await probe();
      if (value !== undefined) return value;
    } catch (error) {
      lastError = error;
    }
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}${lastError ? `: ${String(lastError)}` : ""}`);
}

function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      server.close(() => done(port));
    });
  });
}

function freeDisplay(): number {
  for (let n = 90 + Math.floor(Math.random() * 200); n < 1000; n++) {
    if (!existsSync(`/tmp/.X${n}-lock`) && !existsSync(`/tmp/.X11-unix/X${n}`)) return n;
  }
  throw new Error("no free X display");
}

function stop(child: ChildProcess | undefined): Promise<void> {
  if (!child || child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => {
    const timer = setTimeout(() => child.kill("SIGKILL"), 3000);
    child.once("exit", () => {
      clearTimeout(timer);
      done();
    });
    child.kill("SIGTERM");
  });
}

/**
 * The program's processes still running from the run in `folder`: the program and the web
 * engine's helper processes, which inherit its environment and end a moment after it. A session
 * bus that the desktop library started for want of one is not among them: it ends with the display.
 */
function processesUsing(folder: string): number[] {
  const marker = `\0XDG_CACHE_HOME=${join(folder, "cache")}\0`;
  const found: number[] = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const command = readFileSync(`/proc/${entry}/cmdline`, "latin1").split("\0")[0] ?? "";
      if (/(^|\/)dbus-(launch|daemon)$/.test(command)) continue;
      if (`\0${readFileSync(`/proc/${entry}/environ`, "latin1")}`.includes(marker)) found.push(Number(entry));
    } catch {
      // Gone meanwhile, or another user's.
    }
  }
  return found;
}

export interface Env {
  display: string;
  env: NodeJS.ProcessEnv;
  folder: string;
}

export interface WebDriverError {
  error: string;
  message: string;
}

export class Session {
  constructor(
    readonly base: string,
    readonly id: string,
  ) {}

  async call<T>(method: string, path: string, body?: unknown): Promise<T> {
    const response = await fetch(`${this.base}/session/${this.id}${path}`, {
      method,
      headers: { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = (await response.json()) as { value: T | WebDriverError };
    if (!response.ok) {
      const error = json.value as WebDriverError;
      throw new Error(`${method} ${path}: ${error.error}: ${error.message}`);
    }
    return json.value as T;
  }

  /** Runs `script` in the current browsing context; its last argument is the completion callback. */
  executeAsync<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.call<T>("POST", "/execute/async", { script, args });
  }

  execute<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.call<T>("POST", "/execute/sync", { script, args });
  }

  /** Calls a native command through the page's internals object: { ok } or { error, category }. */
  invoke(
    cmd: string,
    args: Record<string, unknown> = {},
  ): Promise<{ ok?: unknown; error?: string; category?: string }> {
    return this.executeAsync(
      `const [cmd, args, done] = arguments;
       window.__ZUVO_INTERNALS__.invoke(cmd, args).then(
         (ok) => done({ ok }),
         (error) => done({ error: String(error), category: error.category }),
       );`,
      [cmd, args],
    );
  }

  async screenshot(name: string): Promise<string> {
    const png = await this.call<string>("GET", "/screenshot");
    mkdirSync(artifactsDir, { recursive: true });
    const file = join(artifactsDir, `${name}.png`);
    writeFileSync(file, Buffer.from(png, "base64"));
    return file;
  }
}

/** A display, a driver and a session on the program, for one test. */
export class Desktop {
  private xvfb?: ChildProcess;
  private driver?: ChildProcess;
  private driverLog = "";
  session?: Session;
  env!: Env;
  private base = "";
  /** When the session (and so the program's start) was asked for, in epoch milliseconds. */
  sessionRequestedAt = 0;
  /** The last output of the driver and the program it started (standard output and error). */
  get output(): string {
    return this.driverLog;
  }

  /** `prepare` may put files into the fresh folders (data, config, …) before the program starts;
   * `args` follow the automation switch (a start-up link, say). */
  async start(
    binary: string = executable,
    prepare?: (folder: string) => void,
    args: string[] = [],
  ): Promise<Session> {
    const folder = mkdtempSync(join(tmpdir(), "zuvo-e2e-desktop-"));
    const runtime = join(folder, "runtime");
    mkdirSync(runtime, { mode: 0o700 });
    mkdirSync(join(folder, "data"));
    mkdirSync(join(folder, "config"));
    mkdirSync(join(folder, "cache"));
    prepare?.(folder);
    const number = freeDisplay();
    const display = `:${number}`;
    // Without -noreset the server resets when its last client leaves, as the program does on a
    // restart, and the next copy that connects during the reset finds no display.
    this.xvfb = spawn("Xvfb", [display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"], {
      stdio: "ignore",
    });
    await waitFor("the X display", async () => (existsSync(`/tmp/.X11-unix/X${number}`) ? true : undefined));
    const env: NodeJS.ProcessEnv = {
      ...process.env,
      DISPLAY: display,
      XDG_RUNTIME_DIR: runtime,
      XDG_DATA_HOME: join(folder, "data"),
      XDG_CONFIG_HOME: join(folder, "config"),
      XDG_CACHE_HOME: join(folder, "cache"),
    };
    delete env.WAYLAND_DISPLAY;
    this.env = { display, env, folder };
    const port = await freePort();
    this.base = `http://127.0.0.1:${port}`;
    this.driver = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: ["ignore", "pipe", "pipe"] });
    const keep = (chunk: Buffer) => {
      this.driverLog = (this.driverLog + chunk.toString()).slice(-20_000);
    };
    this.driver.stdout?.on("data", keep);
    this.driver.stderr?.on("data", keep);
    await waitFor("WebKitWebDriver", async () => {
      const response = await fetch(`${this.base}/status`);
      return response.ok ? true : undefined;
    });
    return this.newSession(binary, args);
  }

  /**
   * Asks the driver for a session, which starts the program. A program that never reaches the
   * driver (it ended at start) fails here with the last output, rather than after minutes.
   */
  async newSession(binary: string = executable, args: string[] = []): Promise<Session> {
    this.sessionRequestedAt = Date.now();
    let json: { value: { sessionId?: string } & Partial<WebDriverError> };
    let status = 0;
    try {
      const response = await fetch(`${this.base}/session`, {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({
          capabilities: {
            alwaysMatch: { "webkitgtk:browserOptions": { binary, args: ["--automation", ...args] } },
          },
        }),
        signal: AbortSignal.timeout(SESSION_REQUEST_MS),
      });
      status = response.status;
      json = (await response.json()) as typeof json;
    } catch (error) {
      throw new Error(`no session: ${String(error)}\n${this.driverLog}`);
    }
    if (status !== 200 || !json.value.sessionId) {
      throw new Error(`no session: ${json.value.message ?? status}\n${this.driverLog}`);
    }
    this.session = new Session(this.base, json.value.sessionId);
    return this.session;
  }

  /**
   * Waits until the page has its internals object, the front end has rendered something and its
   * finite animations have ended (endless ones, such as ticker bands, never do).
   */
  async waitForPage(): Promise<void> {
    await waitFor("the page", async () => {
      const ready = await this.session?.execute<boolean>(
        "const root = document.getElementById('root');" +
          "return document.readyState === 'complete' && '__ZUVO_INTERNALS__' in window && !!root && root.innerText.trim().length > 0 && document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getComputedTiming().iterations === Infinity);",
      );
      return ready ? true : undefined;
    });
  }

  /** Mapped top-level windows on the display whose name is `title`, with their sizes. */
  async windows(title: string): Promise<{ width: number; height: number }[]> {
    return (await this.windowIds(title)).map(({ width, height }) => ({ width, height }));
  }

  async windowIds(title: string): Promise<{ id: string; width: number; height: number }[]> {
    const output = await run("xwininfo", ["-root", "-children"], this.env.env);
    const found: { id: string; width: number; height: number }[] = [];
    for (const line of output.stdout.split("\n")) {
      const match = /^\s*(0x[0-9a-f]+) "([^"]*)": \([^)]*\)\s+(\d+)x(\d+)/.exec(line);
      const [, id, name, width, height] = match ?? [];
      if (!id || name !== title) continue;
      // GTK's hidden leader window carries the same name; only a mapped window is one the user sees.
      const info = await run("xwininfo", ["-id", id], this.env.env);
      if (/Map State: IsViewable/.test(info.stdout))
        found.push({ id, width: Number(width), height: Number(height) });
    }
    return found;
  }

  async stop(): Promise<void> {
    if (this.session) {
      await fetch(`${this.base}/session/${this.session.id}`, { method: "DELETE" }).catch(() => undefined);
    }
    await stop(this.driver);
    await stop(this.xvfb);
    if (!this.env) return;
    // A helper process that outlives the program still writes its caches into the folder (the
    // shader cache): removing the folder under it failed the run's teardown.
    const folder = this.env.folder;
    await waitFor(
      "the program's processes to end",
      async () => (processesUsing(folder).length === 0 ? true : undefined),
      10_000,
    ).catch(() => {
      for (const pid of processesUsing(folder)) {
        try {
          process.kill(pid, "SIGKILL");
        } catch {
          // Already gone.
        }
      }
    });
    rmSync(folder, { recursive: true, force: true, maxRetries: 5 });
  }
}

/**
 * Makes a program of the test the desktop's default handler for `schemes` in `folder`'s XDG
 * folders: each URL handed to it is appended as a line to the file it returns, and no real
 * browser or dialler is started.
 */
export function catchDefaultHandler(folder: string, schemes: string[]): string {
  const caught = join(folder, "caught-urls");
  const script = join(folder, "catch-url.sh");
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${caught}'\n`, { mode: 0o755 });
  mkdirSync(join(folder, "data", "applications"), { recursive: true });
  const types = schemes.map((s) => `x-scheme-handler/${s}`);
  writeFileSync(
    join(folder, "data", "applications", "zuvo-e2e-catch.desktop"),
    `[Desktop Entry]\nType=Application\nName=URL catcher\nExec=${script} %u\nMimeType=${types.join(";")};\n`,
  );
  writeFileSync(
    join(folder, "config", "mimeapps.list"),
    `[Default Applications]\n${types.map((t) => `${t}=zuvo-e2e-catch.desktop`).join("\n")}\n`,
  );
  return caught;
}

export function run(
  command: string,
  args: string[],
  env: NodeJS.ProcessEnv,
  timeoutMs = 20_000,
): Promise<{ code: number | null; stdout: string; stderr: string }> {
  return new Promise((done, fail) => {
    const child = spawn(command, args, { env, stdio: ["ignore", "pipe", "pipe"] });
    let stdout = "";
    let stderr = "";
    child.stdout.on("data", (c: Buffer) => {
      stdout += c.toString();
    });
    child.stderr.on("data", (c: Buffer) => {
      stderr += c.toString();
    });
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      fail(new Error(`${command} did not end within ${timeoutMs} ms`));
    }, timeoutMs);
    child.on("error", fail);
    child.on("exit", (code) => {
      clearTimeout(timer);
      done({ code, stdout, stderr });
    });
  });
}
