// The window "main": size and title, a first frame that needs none of the page's scripts, the page
// under its policy, the checked bridge, and a second start that raises the running window instead
// of opening another.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import { after, before, describe, test } from "node:test";
import { catchDefaultHandler, Desktop, executable, run, type Session, waitFor } from "./harness";

describe("the desktop window", () => {
  const desktop = new Desktop();
  let session: Session;
  let caughtUrls = "";

  before(async () => {
    session = await desktop.start(executable, (folder) => {
      caughtUrls = catchDefaultHandler(folder, ["http", "https", "tel"]);
    });
    await desktop.waitForPage();
  });
  after(() => desktop.stop());

  test("opens one window titled Zuvo Terminal at 1440 x 900", async () => {
    const windows = await waitFor("the window", async () => {
      const found = await desktop.windows("Zuvo Terminal");
      return found.length > 0 ? found : undefined;
    });
    assert.deepEqual(windows, [{ width: 1440, height: 900 }]);
    const shot = await session.screenshot("main-window");
    assert.ok(shot.endsWith(".png"));
  });

  test("paints its first frame from the document's boot screen, before the page's modules boot", async () => {
    const marks = await session.execute<{ painted: number | null; booted: number | null }>(
      `const paint = performance.getEntriesByType("paint").find((e) => e.name === "first-contentful-paint");
       const boot = performance.getEntriesByName("zuvo:boot")[0];
       return { painted: paint ? paint.startTime : null, booted: boot ? boot.startTime : null };`,
    );
    assert.ok(
      marks.painted !== null && marks.booted !== null && marks.painted < marks.booted,
      JSON.stringify(marks),
    );
    // Hidden by the page's first render, then removed.
    await waitFor("the document's boot screen to go", async () =>
      (await session.execute<number>(`return document.querySelectorAll("[data-boot-screen]").length;`)) === 0
        ? true
        : undefined,
    );
  });

  test("shows the program's 256 x 256 icon, which its settings do not name", async () => {
    const [window] = await desktop.windowIds("Zuvo Terminal");
    assert.ok(window);
    const icon = await run(
      "xprop",
      ["-len", "1000000", "-id", window.id, "-f", "_NET_WM_ICON", "32c", " = $0+\\n", "_NET_WM_ICON"],
      desktop.env.env,
    );
    // The property lists width, height, then one ARGB value per pixel; every pixel is opaque.
    const values = icon.stdout
      .replace(/^[^=]*=/, "")
      .split(/[\s,]+/)
      .filter(Boolean)
      .map(Number);
    assert.deepEqual(values.slice(0, 2), [256, 256]);
    const pixels = values.slice(2, 2 + 256 * 256);
    assert.equal(pixels.length, 256 * 256);
    assert.ok(pixels.every((argb) => argb >>> 24 === 0xff));
  });

  test("cannot be made smaller than 1024 x 600", async () => {
    const rect = await session.call<{ width: number; height: number }>("POST", "/window/rect", {
      width: 500,
      height: 300,
    });
    assert.deepEqual([rect.width, rect.height], [1024, 600]);
    assert.deepEqual(await desktop.windows("Zuvo Terminal"), [{ width: 1024, height: 600 }]);
    await session.call("POST", "/window/rect", { width: 1440, height: 900 });
    await waitFor("the size back", async () => {
      const [back] = await desktop.windows("Zuvo Terminal");
      return back && back.width === 1440 && back.height === 900 ? true : undefined;
    });
  });

  test("serves the page from its own scheme with its type and the policy header", async () => {
    const page = await session.executeAsync<{
      origin: string;
      policy: string | null;
      secure: boolean;
      types: (string | null)[];
      xhrType: string | null;
    }>(
      `const done = arguments[0];
       const typeOf = (path) => fetch(path).then((r) => r.headers.get("content-type"), (e) => "fetch failed: " + e);
       (async () => {
         const r = await fetch("/index.html");
         const types = [r.headers.get("content-type"), await typeOf("/favicon.ico")];
         const xhr = new XMLHttpRequest();
         xhr.open("GET", "/index.html");
         await new Promise((loaded) => { xhr.onloadend = loaded; xhr.send(); });
         return { origin: location.origin, policy: r.headers.get("content-security-policy"), secure: isSecureContext,
                  types, xhrType: xhr.getResponseHeader("Content-Type") };
       })().then(done, (e) => done({ origin: location.origin, policy: "fetch failed: " + e, secure: isSecureContext, types: [], xhrType: null }));`,
    );
    assert.equal(page.origin, "zuvo://localhost");
    assert.equal(page.secure, true);
    assert.ok(page.policy, "no policy header");
    assert.match(page.policy, /^default-src 'self'/);
    assert.match(page.policy, /script-src [^;]*'sha256-/);
    assert.match(page.policy, /'nonce-/);
    assert.match(page.policy, /frame-src /);
    const [html, icon] = page.types;
    assert.match(html ?? "", /^text\/html/);
    assert.match(icon ?? "", /^image\//);
    assert.match(page.xhrType ?? "", /^text\/html/);
  });

  test("answers plugin:app|version with 1.1.23", async () => {
    assert.deepEqual(await session.invoke("plugin:app|version"), { ok: "1.1.23" });
  });

  test("refuses plugin:process|exit with the permission text", async () => {
    assert.deepEqual(await session.invoke("plugin:process|exit", { code: 3 }), {
      error: "Command plugin:process|exit not allowed by ACL",
      category: "denied",
    });
    assert.deepEqual(await session.invoke("plugin:app|version"), { ok: "1.1.23" }, "the program still runs");
  });

  test("answers an unknown command with the not-found text", async () => {
    // The tray keys are granted, yet no tray plugin is registered.
    assert.deepEqual(await session.invoke("plugin:tray|get_by_id", { id: "main" }), {
      error: "Command plugin:tray|get_by_id not found",
      category: "notFound",
    });
  });

  test("a frame of another origin cannot reach the bridge, even with the key", async () => {
    const key = await session.execute<string>("return window.__ZUVO_INTERNALS__.invokeKey;");
    await session.execute(
      `const frame = document.createElement("iframe");
       frame.id = "foreign"; frame.setAttribute("sandbox", "allow-scripts"); frame.srcdoc = "<p>widget</p>";
       document.body.appendChild(frame);`,
    );
    const frame = await waitFor("the frame", async () => {
      try {
        return await session.execute<Record<string, string>>("return document.getElementById('foreign');");
      } catch {
        return undefined;
      }
    });
    await session.call("POST", "/frame", { id: frame });
    try {
      const seen = await session.execute<Record<string, string>>(
        `const [key] = arguments;
         const handlers = window.webkit && window.webkit.messageHandlers;
         let parent = "readable";
         try { void window.parent.__ZUVO_INTERNALS__.invokeKey; } catch (e) { parent = "blocked"; }
         // Holding the key and claiming the application's origin does not help either.
         const call = JSON.stringify({ id: 1, cmd: "plugin:app|version", key, args: {}, origin: "zuvo://localhost" });
         let sent = "sent";
         try { window.parent.dispatchEvent(new CustomEvent("zuvo-bridge-call", { detail: "1 " + call })); }
         catch (e) { sent = "blocked"; }
         return { internals: typeof window.__ZUVO_INTERNALS__, handler: typeof (handlers && handlers.zuvo), parent, sent };`,
        [key],
      );
      assert.deepEqual(seen, {
        internals: "undefined",
        handler: "undefined",
        parent: "blocked",
        sent: "blocked",
      });
    } finally {
      await session.call("POST", "/frame", { id: null });
    }
    assert.deepEqual(
      await session.invoke("plugin:app|version"),
      { ok: "1.1.23" },
      "the page's own calls still work",
    );
  });

  test("a call nested 100,000 levels deep is refused at once", async () => {
    const answer = await session.executeAsync<{ error?: string; category?: string }>(
      `const done = arguments[0];
       let deep = [];
       for (let i = 0; i < 100000; i++) deep = [deep];
       window.__ZUVO_INTERNALS__.invoke("plugin:app|version", { deep }).then(() => done({}), (error) => done({ error: String(error), category: error.category }));`,
    );
    assert.match(answer.error ?? "", /^invalid invoke (arguments|message): /);
    assert.equal(answer.category, "invalidInput");
  });

  test("the view loads only the application's pages: outward links go to the opener", async () => {
    const page = await session.execute<string>("return location.href;");
    // A page on another origin that would answer (a host that resolves), and one that would not.
    const remote = createServer((_, response) => response.end("<p id='remote'>remote page</p>"));
    await new Promise<void>((done) => remote.listen(0, "127.0.0.1", done));
    const address = remote.address();
    const reachable = `http://127.0.0.1:${typeof address === "object" && address ? address.port : 0}/page`;
    try {
      for (const url of ["tel:+15550199", "https://example.invalid/elsewhere", reachable]) {
        await session.execute(`setTimeout(() => location.assign(arguments[0]), 0);`, [url]);
        await waitFor(`the opener to get ${url}`, async () =>
          existsSync(caughtUrls) && readFileSync(caughtUrls, "utf8").split("\n").includes(url)
            ? true
            : undefined,
        );
        assert.equal(await session.execute<string>("return location.href;"), page);
      }
    } finally {
      remote.close();
    }
    assert.deepEqual(await session.invoke("plugin:app|version"), { ok: "1.1.23" });
  });

  test("a request for a new window opens nothing", async () => {
    await session.execute(
      `window.open("zuvo://localhost/index.html", "_blank"); window.open("https://example.invalid/");`,
    );
    await new Promise((done) => setTimeout(done, 500));
    assert.equal((await desktop.windows("Zuvo Terminal")).length, 1);
    const caught = existsSync(caughtUrls) ? readFileSync(caughtUrls, "utf8") : "";
    assert.ok(!caught.includes("https://example.invalid/\n"), "a new-window request was handed on");
  });

  test("a second start raises the minimised window, opens none and exits 0", async () => {
    await session.call("POST", "/window/minimize", {});
    const state = () =>
      session.execute<[string, boolean]>("return [document.visibilityState, document.hasFocus()];");
    await waitFor("the window to go away", async () => ((await state())[0] === "hidden" ? true : undefined));
    assert.deepEqual(await session.invoke("plugin:window|is_visible"), { ok: false });

    const second = await run(executable, ["zuvo://asset/AAPL"], desktop.env.env);
    assert.equal(second.code, 0, second.stderr);
    // The acknowledge comes after the running copy handled the message: the window is back.
    assert.deepEqual(await desktop.windows("Zuvo Terminal"), [{ width: 1440, height: 900 }]);
    assert.deepEqual(await session.invoke("plugin:window|is_visible"), { ok: true });
    assert.deepEqual(await session.invoke("plugin:window|is_minimized"), { ok: false });
    await waitFor("focus", async () => {
      const [visibility, focused] = await state();
      return visibility === "visible" && focused ? true : undefined;
    });
  });
});
