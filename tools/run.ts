// `make run`: starts the service stand-in, then the desktop program when it has been built, else
// serves the web build and opens it in chromium. Ctrl-C stops everything.
import { type ChildProcess, spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { CHROMIUM, DIST_WEB, makeTrustHome, REPO_ROOT, WEB_PORT } from "../e2e/web/harness";
import { startStaticServer } from "../e2e/web/staticServer";
import { startIngestStub } from "../standin/ingest";
import { updateFeedFor } from "../standin/routes/updater";
import { startStandin, WEB_ORIGIN } from "../standin/server";

const NATIVE = resolve(REPO_ROOT, "build/zuvo-terminal");
// The local configuration's update-signing key, made by the native build.
const UPDATE_KEY = resolve(REPO_ROOT, "build/update-key/zuvo-update-test.key");
/** The release `make run` offers once: the running build with marker bytes, so it is new. */
export const LOCAL_UPDATE_VERSION = "1.1.24";

const cleanups: (() => void | Promise<void>)[] = [];
let stopping = false;

async function stopAll(code: number): Promise<never> {
  if (!stopping) {
    stopping = true;
    for (const cleanup of cleanups.reverse()) {
      try {
        await cleanup();
      } catch (error) {
        console.error("[run] while stopping:", error instanceof Error ? error.message : error);
      }
    }
  }
  process.exit(code);
}

process.on("SIGINT", () => void stopAll(0));
process.on("SIGTERM", () => void stopAll(0));

function watch(child: ChildProcess, name: string): void {
  cleanups.push(async () => {
    if (child.exitCode !== null || child.signalCode !== null) return;
    const ended = new Promise<void>((r) => child.once("exit", () => r()));
    child.kill("SIGTERM");
    const timer = setTimeout(() => child.kill("SIGKILL"), 5_000);
    await ended;
    clearTimeout(timer);
  });
  child.on("exit", (code, signal) => {
    if (stopping) return;
    console.log(`[run] ${name} ended (${signal ?? `code ${code}`}); stopping`);
    void stopAll(code ?? 0);
  });
}

try {
  const standin = await startStandin();
  cleanups.push(() => standin.close());
  console.log(`[run] stand-in on ${standin.url}`);
  const ingest = await startIngestStub();
  cleanups.push(() => ingest.close());

  if (existsSync(NATIVE)) {
    if (existsSync(UPDATE_KEY)) {
      const marker = Buffer.from(`\nzuvo-local-update ${LOCAL_UPDATE_VERSION}\n`);
      updateFeedFor(standin.router)?.offer({
        version: LOCAL_UPDATE_VERSION,
        notes: "A local release of the running build, to try the update.",
        package: Buffer.concat([readFileSync(NATIVE), marker]),
        secretKeyFile: UPDATE_KEY,
        once: true,
      });
      console.log(`[run] the update feed offers ${LOCAL_UPDATE_VERSION} once`);
    }
    console.log(`[run] starting ${NATIVE}`);
    watch(spawn(NATIVE, [], { stdio: "inherit", env: process.env }), "zuvo-terminal");
  } else {
    if (!existsSync(join(DIST_WEB, "index.html"))) {
      throw new Error("no web build in dist-web/: run npx vite build --mode web");
    }
    const web = await startStaticServer({ root: DIST_WEB, port: WEB_PORT });
    cleanups.push(() => web.close());
    console.log(`[run] the desktop program is not built; web build served on ${WEB_ORIGIN}`);
    if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY) {
      console.log("[run] no display (DISPLAY is not set): open the address above in a browser that trusts");
      console.log("[run] build/standin-ca/ca.pem; serving until Ctrl-C");
    } else {
      const home = makeTrustHome();
      const profile = mkdtempSync(join(home, "profile-"));
      cleanups.push(() => rmSync(home, { recursive: true, force: true }));
      const browser = spawn(
        CHROMIUM,
        [
          // Chromium refuses to start its sandbox as root.
          ...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
          "--no-first-run",
          "--disable-sync",
          "--disable-component-update",
          `--user-data-dir=${profile}`,
          `--app=${WEB_ORIGIN}/`,
        ],
        { stdio: "ignore", env: { ...process.env, HOME: home } },
      );
      watch(browser, "chromium");
      console.log("[run] chromium opened; Ctrl-C stops everything");
    }
  }
} catch (error) {
  const busy = (error as NodeJS.ErrnoException).code === "EADDRINUSE";
  console.error(`[run] ${error instanceof Error ? error.message : String(error)}`);
  if (busy) console.error("[run] another stand-in, web server or e2e run holds the port; stop it and start again");
  await stopAll(1);
}
