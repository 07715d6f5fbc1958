// The start-up configuration in the window: it is asked through the native HTTP client with the
// platform "linux" and the version the app plugin reports, and a forced update's button starts the
// updater against the stand-in's feed. The program is a copy in a folder of its own, since an
// installed update replaces it.
import assert from "node:assert/strict";
import {
  chmodSync,
  copyFileSync,
  existsSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  readlinkSync,
  rmSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, describe, test } from "node:test";
import { updateFeedFor } from "../../standin/routes/updater";
import { click, element, signInThroughForm } from "./driver";
import { executable, repoRoot, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const KEY = join(repoRoot, "build/update-key/zuvo-update-test.key");
const EMAIL = "config@zuvo.local";
const PASSWORD = "config-pass-1";

/** The processes running `program` (the restarted copy is this test's own). */
function processesOf(program: string): number[] {
  const found: number[] = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`).startsWith(program)) found.push(Number(entry));
    } catch {
      // gone, or not ours to read
    }
  }
  return found;
}

describe(
  "app configuration",
  { skip: !existsSync(KEY) && "no local update key (build the native program)" },
  () => {
    const folder = mkdtempSync(join(tmpdir(), "zuvo-e2e-config-"));
    const program = join(folder, "zuvo-terminal");
    let run: DesktopRun | undefined;

    after(async () => {
      await run?.stop();
      for (const pid of processesOf(program)) process.kill(pid, "SIGKILL");
      rmSync(folder, { recursive: true, force: true });
    });

    test("asked natively as linux with the app's version; a forced update's button starts the updater", async () => {
      copyFileSync(executable, program);
      chmodSync(program, 0o755);
      const pkg = Buffer.concat([readFileSync(program), Buffer.from("\nzuvo-e2e-config\n")]);
      run = await startDesktopRun("config", {
        binary: program,
        account: { email: EMAIL, password: PASSWORD },
        beforeProgram: async (standin) => {
          const script = standin.router.controlAction("POST app-config");
          assert.ok(script);
          const reply = await script({
            scenario: "forced-update",
            dismissible: false,
            ctaUrl: "https://zuvo.example/download",
          });
          assert.equal(reply.status, 204);
          updateFeedFor(standin.router)?.offer({
            version: "1.1.24",
            package: pkg,
            secretKeyFile: KEY,
            once: true,
          });
          return undefined;
        },
      });
      const { session, standin } = run;
      const version = await session.invoke("plugin:app|version");
      assert.equal(typeof version.ok, "string", "the app plugin reports a version");

      const asked = await waitFor("the configuration request", async () =>
        standin.log().find((r) => r.method === "GET" && r.path === "/app/config"),
      );
      const query = new URLSearchParams(asked.query.replace(/^\?/, ""));
      assert.deepEqual([...query.keys()], ["app", "platform", "version", "locale"]);
      assert.equal(query.get("app"), "zuvo_terminal");
      assert.equal(query.get("platform"), "linux");
      assert.equal(query.get("version"), version.ok);
      assert.equal(typeof asked.headers["x-device-id"], "string");
      assert.equal(asked.headers.authorization, undefined);
      // The native client sends neither the page's origin nor the web view's user agent.
      assert.equal(asked.headers.origin, undefined);
      assert.doesNotMatch(asked.headers["user-agent"] ?? "", /AppleWebKit/);

      await signInThroughForm(session, EMAIL, PASSWORD);
      await element(session, "[data-testid='full-window-notice']");
      await session.screenshot("app-config-forced-update");
      await click(session, "[data-testid='full-window-notice'] button");
      await waitFor("the package download", async () =>
        standin.log().some((r) => r.method === "GET" && r.path === "/updater/packages/1.1.24")
          ? true
          : undefined,
      );
      const latest = standin.log().filter((r) => r.path === "/updater/latest");
      assert.ok(latest.length >= 1, "the updater asked the feed");
    });
  },
);
