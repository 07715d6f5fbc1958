// Self-update of a copy of the program in a folder of its own: the feed offers a package signed
// with the local test key; the program downloads it with its events before the reply, puts it in
// place of itself and restarts into it. A tampered package changes nothing.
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
  statSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { type UpdateFault, updateFeedFor } from "../../standin/routes/updater";
import { executable, repoRoot, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const KEY = join(repoRoot, "build/update-key/zuvo-update-test.key");

interface Installed {
  events?: { event: string; data?: { contentLength?: number; chunkLength?: number } }[];
  repliedAfter?: number;
  error?: string;
}

/** The page's two updater calls with a channel, and how many events had arrived at the reply. */
const INSTALL = `const done = arguments[0];
  const internals = window.__ZUVO_INTERNALS__;
  const events = [];
  const onEvent = internals.transformCallback((message) => events.push(message));
  (async () => {
    const update = await internals.invoke("plugin:updater|check", {});
    if (!update) return { error: "no update offered" };
    try {
      await internals.invoke("plugin:updater|download_and_install", { onEvent, rid: update.rid });
      return { events, repliedAfter: events.length };
    } catch (error) {
      return { events, error: String(error) };
    }
  })().then(done, (error) => done({ error: String(error) }));`;

function programCopy(): { folder: string; program: string; original: Buffer } {
  const folder = mkdtempSync(join(tmpdir(), "zuvo-e2e-update-"));
  const program = join(folder, "zuvo-terminal");
  copyFileSync(executable, program);
  chmodSync(program, 0o755);
  return { folder, program, original: readFileSync(program) };
}

/** The process running `program`, found by the executable link of each process. */
function processesOf(program: string): { pid: number; exe: string }[] {
  const found: { pid: number; exe: string }[] = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const exe = readlinkSync(`/proc/${entry}/exe`);
      if (exe.startsWith(program)) found.push({ pid: Number(entry), exe });
    } catch {
      // gone, or not ours to read
    }
  }
  return found;
}

async function startWithOffer(program: string, pkg: Buffer, fault?: UpdateFault): Promise<DesktopRun> {
  return startDesktopRun("update", {
    binary: program,
    beforeProgram: async (standin) => {
      updateFeedFor(standin.router)?.offer({
        version: "1.1.24",
        package: pkg,
        secretKeyFile: KEY,
        once: !fault,
        fault,
      });
      return undefined;
    },
  });
}

describe(
  "self-update",
  { skip: !existsSync(KEY) && "no local update key (build the native program)" },
  () => {
    let copy: ReturnType<typeof programCopy>;
    let run: DesktopRun | undefined;
    before(() => {
      copy = programCopy();
    });
    after(async () => {
      await run?.stop();
      // The restarted copy is this test's own process: ended by its id.
      for (const { pid } of processesOf(copy.program)) process.kill(pid, "SIGKILL");
      rmSync(copy.folder, { recursive: true, force: true });
    });

    test("a tampered package is refused and the program stays as it was", async () => {
      const pkg = Buffer.concat([copy.original, Buffer.from("\nzuvo-e2e-update\n")]);
      run = await startWithOffer(copy.program, pkg, "tampered-package");
      const result = await run.session.executeAsync<Installed>(INSTALL);
      assert.match(result.error ?? "", /signature does not match/);
      assert.ok(readFileSync(copy.program).equals(copy.original), "the program was changed");
      assert.deepEqual(readdirSync(copy.folder), ["zuvo-terminal"], "something was left beside the program");
      await run.stop();
      run = undefined;
    });

    test("a signed package is installed, with its events before the reply, and the program restarts into it", async () => {
      const pkg = Buffer.concat([copy.original, Buffer.from("\nzuvo-e2e-update\n")]);
      run = await startWithOffer(copy.program, pkg);
      const result = await run.session.executeAsync<Installed>(INSTALL);
      assert.equal(result.error, undefined, result.error);
      const events = result.events ?? [];
      assert.equal(result.repliedAfter, events.length, "an event arrived after the reply");
      assert.deepEqual(events[0], { event: "Started", data: { contentLength: pkg.length } });
      assert.equal(events.at(-1)?.event, "Finished");
      const progress = events
        .filter((e) => e.event === "Progress")
        .reduce((n, e) => n + (e.data?.chunkLength ?? 0), 0);
      assert.equal(progress, pkg.length);
      assert.ok(readFileSync(copy.program).equals(pkg), "the installed file is not the package");
      assert.equal(statSync(copy.program).mode & 0o777, 0o755);

      const before = processesOf(copy.program);
      assert.equal(before.length, 1);
      assert.match(before[0]?.exe ?? "", /\(deleted\)$/, "the running image should be the replaced file");
      void run.session.invoke("plugin:process|restart").catch(() => undefined);
      // The same process runs the installed file now, not the old image.
      await waitFor("the restart", async () => {
        const now = processesOf(copy.program);
        return now.length === 1 && now[0]?.pid === before[0]?.pid && now[0]?.exe === copy.program
          ? true
          : undefined;
      });
    });
  },
);
