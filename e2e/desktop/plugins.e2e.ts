// The HTTP, store and opener plugins across the real bridge: the page fetches from the stand-in
// through the shell and reads a streamed body; a stored value is read back after a restart; token
// values never reach the session file in the clear.
import assert from "node:assert/strict";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer, type Server } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { SAMPLE_STREAM } from "../../standin/routes/api-probe";
import { STANDIN_PORT, type Standin } from "../../standin/server";
import { Desktop, type Session } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const API = `https://localhost:${STANDIN_PORT}`;
const STORE_FILE = "plugins-e2e.json";
const TOKEN = "e2e-access-token-9f3c2a";
// Run inside a private keyring (shell/plugins/store/tests/with_secret_service.sh), tokens persist.
const withSecretService = process.env.ZUVO_TEST_SECRET_SERVICE === "1";

interface Exchange {
  status?: number;
  url?: string;
  contentType?: string | null;
  body?: string;
  chunks?: number;
  allBuffers?: boolean;
  error?: string;
}

interface Read {
  bytes?: number[];
  isBuffer?: boolean;
  error?: string;
}

/** fetch and fetch_send from inside the page, then fetch_read_body until the end flag, one read per
 * call; `afterRead` runs between two reads (a paced stream's word that the piece was taken). */
async function exchange(
  session: Session,
  clientConfig: Record<string, unknown>,
  afterRead?: () => unknown,
): Promise<Exchange> {
  const head = await session.executeAsync<Exchange & { rid?: number }>(
    `const [clientConfig, done] = arguments;
     const invoke = window.__ZUVO_INTERNALS__.invoke;
     (async () => {
       const rid = await invoke("plugin:http|fetch", { clientConfig });
       const head = await invoke("plugin:http|fetch_send", { rid });
       const contentType = (head.headers.find(([n]) => n.toLowerCase() === "content-type") || [null, null])[1];
       return { status: head.status, url: head.url, contentType, rid: head.rid };
     })().then(done, (error) => done({ error: String(error) }));`,
    [clientConfig],
  );
  if (head.error !== undefined) return { error: head.error };
  const parts: number[] = [];
  let chunks = 0;
  let allBuffers = true;
  for (;;) {
    const read = await session.executeAsync<Read>(
      `const [rid, done] = arguments;
       window.__ZUVO_INTERNALS__.invoke("plugin:http|fetch_read_body", { rid }).then(
         (reply) => done({ bytes: Array.from(new Uint8Array(reply)), isBuffer: reply instanceof ArrayBuffer }),
         (error) => done({ error: String(error) }),
       );`,
      [head.rid],
    );
    if (read.error !== undefined) return { error: read.error };
    allBuffers = allBuffers && read.isBuffer === true;
    const bytes = read.bytes ?? [];
    if (bytes[bytes.length - 1] === 1) break;
    parts.push(...bytes.slice(0, -1));
    chunks += 1;
    await afterRead?.();
  }
  const { status, url, contentType } = head;
  return {
    status,
    url,
    contentType,
    body: new TextDecoder().decode(Uint8Array.from(parts)),
    chunks,
    allBuffers,
  };
}

async function storeCall(session: Session, cmd: string, args: Record<string, unknown>): Promise<unknown> {
  const answer = await session.invoke(`plugin:store|${cmd}`, args);
  assert.equal(answer.error, undefined, `${cmd}: ${String(answer.error)}`);
  return answer.ok;
}

function loadStore(session: Session): Promise<unknown> {
  return storeCall(session, "load", {
    path: STORE_FILE,
    options: { autoSave: false, defaults: {}, protectedKeys: ["zuvo:accessToken"] },
  });
}

describe("the native plugins", () => {
  let run: DesktopRun | undefined;
  let standin: Standin;
  let first: Desktop;
  const second = new Desktop();
  /** Where the first program's data folder is kept for the second. */
  const kept = mkdtempSync(join(tmpdir(), "zuvo-e2e-plugins-"));

  before(async () => {
    run = await startDesktopRun("plugins");
    ({ standin, desktop: first } = run);
  });
  after(async () => {
    await second.stop();
    await run?.stop();
    rmSync(kept, { recursive: true, force: true });
  });

  test("the page fetches from the stand-in through the shell and reads the streamed body", async () => {
    const session = first.session as Session;
    // Paced: the stand-in writes each piece once the one before was read, so a slow page still
    // reads them one by one.
    const streamed = await exchange(
      session,
      {
        method: "POST",
        url: `${API}/api-probe/stream?paced=1`,
        headers: [["Content-Type", "application/json"]],
        data: Array.from(new TextEncoder().encode("{}")),
      },
      async () => {
        const next = standin.router.controlAction("POST api-probe/stream-next");
        assert.ok(next, "the stand-in has no paced stream");
        await next(undefined);
      },
    );
    assert.equal(streamed.error, undefined);
    assert.equal(streamed.status, 200);
    assert.equal(streamed.url, `${API}/api-probe/stream?paced=1`);
    assert.match(streamed.contentType ?? "", /^text\/event-stream/);
    assert.equal(streamed.body, SAMPLE_STREAM);
    // One read per piece: the body is handed on as it arrives, not gathered to its end.
    assert.equal(streamed.chunks, 5);
    assert.equal(streamed.allBuffers, true);

    const echoed = await exchange(session, {
      method: "GET",
      url: `${API}/api-probe/echo`,
      headers: [["X-Client", "zuvo-desktop"]],
      data: null,
    });
    assert.equal(echoed.status, 200);
    assert.equal(JSON.parse(echoed.body ?? "{}").headers.xClient, "zuvo-desktop");
  });

  test("a URL outside the scope is refused before any connection", async () => {
    const session = first.session as Session;
    for (const url of ["https://example.invalid/x", `http://localhost:${STANDIN_PORT}/api-probe/echo`]) {
      const answer = await session.invoke("plugin:http|fetch", {
        clientConfig: { method: "GET", url, headers: [], data: null },
      });
      assert.deepEqual(answer, {
        error: `url not allowed on the configured scope: ${url}`,
        category: "denied",
      });
    }
  });

  test("a URL that reads two ways reaches no other host, asked for directly or by a redirect", async () => {
    const session = first.session as Session;
    // A second loopback port that only counts what reaches it.
    let reached = 0;
    const catcher: Server = createServer((socket) => {
      reached++;
      socket.destroy();
    });
    await new Promise<void>((done) => catcher.listen(0, "127.0.0.1", done));
    const address = catcher.address();
    const other = `127.0.0.1:${typeof address === "object" && address ? address.port : 0}`;
    const own = `localhost:${STANDIN_PORT}`;
    try {
      for (const url of [
        `https://${own}\\@${other}/x`,
        `https://${own}@${other}/x`,
        `https://${other}#@${own}/x`,
      ]) {
        const direct = await session.invoke("plugin:http|fetch", {
          clientConfig: { method: "GET", url, headers: [["Authorization", "Bearer e2e"]], data: null },
        });
        assert.equal(direct.error, `url not allowed on the configured scope: ${url}`);
        standin.script({
          method: "GET",
          path: "/api-probe/moved",
          status: 302,
          headers: { Location: url },
          times: 1,
        });
        const redirected = await exchange(session, {
          method: "GET",
          url: `${API}/api-probe/moved`,
          headers: [["Authorization", "Bearer e2e"]],
          data: null,
        });
        assert.match(redirected.error ?? "", /url not allowed on the configured scope: /);
      }
      assert.equal(reached, 0, "a request reached the other port");
    } finally {
      await new Promise<void>((done) => catcher.close(() => done()));
    }
  });

  test("the opener refuses a URL outside its scope", async () => {
    const session = first.session as Session;
    const answer = await session.invoke("plugin:opener|open_url", { url: "file:///etc/passwd" });
    assert.deepEqual(answer, { error: "Not allowed to open url file:///etc/passwd", category: "denied" });
  });

  test("a stored value is read back after a restart; the token is never in the file in the clear", async () => {
    const session = first.session as Session;
    const rid = await loadStore(session);
    await storeCall(session, "set", { rid, key: "zuvo:user", value: '{"id":"u-e2e"}' });
    await storeCall(session, "set", { rid, key: "zuvo:accessToken", value: TOKEN });
    await storeCall(session, "save", { rid });
    assert.deepEqual(await storeCall(session, "get", { rid, key: "zuvo:accessToken" }), [TOKEN, true]);

    const dataFolder = join(first.env.folder, "data", "com.zuvo.terminal");
    const text = readFileSync(join(dataFolder, STORE_FILE), "utf8");
    assert.ok(!text.includes(TOKEN), "the token is in the file in the clear");
    const saved = JSON.parse(text) as Record<string, string>;
    assert.equal(saved["zuvo:user"], '{"id":"u-e2e"}');
    if (withSecretService) assert.match(saved["zuvo:accessToken"] ?? "", /^zuvo-protected:v1:/);
    else assert.equal(saved["zuvo:accessToken"], undefined);

    // The program ends; a new one starts on the same files.
    cpSync(dataFolder, join(kept, "data"), { recursive: true });
    await first.stop();
    const again = await second.start();
    await second.waitForPage();
    const target = join(second.env.folder, "data", "com.zuvo.terminal");
    mkdirSync(target, { recursive: true });
    cpSync(join(kept, "data", STORE_FILE), join(target, STORE_FILE));
    assert.ok(existsSync(join(target, STORE_FILE)));
    const reopened = await loadStore(again);
    assert.deepEqual(await storeCall(again, "get", { rid: reopened, key: "zuvo:user" }), [
      '{"id":"u-e2e"}',
      true,
    ]);
    assert.deepEqual(
      await storeCall(again, "get", { rid: reopened, key: "zuvo:accessToken" }),
      withSecretService ? [TOKEN, true] : [null, false],
    );
    await again.screenshot("plugins-after-restart");
  });
});

describe("link clicks in the page", () => {
  const desktop = new Desktop();
  let session: Session;

  before(async () => {
    session = await desktop.start();
    await desktop.waitForPage();
  });
  after(() => desktop.stop());

  test("outward links are taken from the web view; others are left to the page", async () => {
    const outcomes = await session.execute<Record<string, boolean>>(
      `const cases = {
         blankTel: [{ href: "tel:+15550100", target: "_blank" }, {}],
         ctrlTel: [{ href: "tel:+15550101" }, { ctrlKey: true }],
         plainTel: [{ href: "tel:+15550100" }, {}],
         blankFile: [{ href: "file:///etc/hostname", target: "_blank" }, {}],
         blankWithMeta: [{ href: "tel:+15550100", target: "_blank" }, { metaKey: true }],
         middleButton: [{ href: "tel:+15550100", target: "_blank" }, { button: 1 }],
       };
       const taken = {};
       for (const [name, [attributes, init]] of Object.entries(cases)) {
         const a = document.createElement("a");
         Object.assign(a, attributes);
         a.textContent = name;
         document.body.appendChild(a);
         let prevented = false;
         // Registered after the shell's listener on the same target, so it sees its decision.
         const look = (event) => { prevented = event.defaultPrevented; event.preventDefault(); };
         window.addEventListener("click", look);
         a.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, button: 0, ...init }));
         window.removeEventListener("click", look);
         a.remove();
         taken[name] = prevented;
       }
       return taken;`,
    );
    assert.deepEqual(outcomes, {
      blankTel: true,
      ctrlTel: true,
      plainTel: false,
      blankFile: false,
      blankWithMeta: false,
      middleButton: false,
    });
  });
});
