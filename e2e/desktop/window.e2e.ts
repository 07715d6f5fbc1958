// The window "main": size and title, the page under its policy, the checked bridge, and a second
// start that raises the running window instead of opening another.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { Desktop, executable, run, type Session, waitFor } from "./harness";

describe("the desktop window", () => {
  const desktop = new Desktop();
  let session: Session;

  before(async () => {
    session = await desktop.start();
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

  test("serves the page from its own scheme with the policy header", async () => {
    const page = await session.executeAsync<{ origin: string; policy: string | null; secure: boolean }>(
      `const done = arguments[0];
       fetch("/index.html").then((r) => done({ origin: location.origin, policy: r.headers.get("content-security-policy"), secure: isSecureContext }),
         (e) => done({ origin: location.origin, policy: "fetch failed: " + e, secure: isSecureContext }));`,
    );
    assert.equal(page.origin, "zuvo://localhost");
    assert.equal(page.secure, true);
    assert.ok(page.policy, "no policy header");
    assert.match(page.policy, /^default-src 'self'/);
    assert.match(page.policy, /script-src [^;]*'sha256-/);
    assert.match(page.policy, /'nonce-/);
    assert.match(page.policy, /frame-src /);
  });

  test("answers plugin:app|version with 1.1.23", async () => {
    assert.deepEqual(await session.invoke("plugin:app|version"), { ok: "1.1.23" });
  });

  test("refuses plugin:process|exit with the permission text", async () => {
    assert.deepEqual(await session.invoke("plugin:process|exit", { code: 3 }), {
      error: "Command plugin:process|exit not allowed by ACL",
    });
    assert.deepEqual(await session.invoke("plugin:app|version"), { ok: "1.1.23" }, "the program still runs");
  });

  test("answers an unknown command with the not-found text", async () => {
    assert.deepEqual(await session.invoke("plugin:notification|is_permission_granted"), {
      error: "Command plugin:notification|is_permission_granted not found",
    });
  });

  test("a frame of another origin cannot invoke, even with the key", async () => {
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
      const seen = await session.executeAsync<{
        internals: string;
        parent: string;
        guessed: unknown;
        stolen: unknown;
      }>(
        `const [key, done] = arguments;
         const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.zuvo;
         let parent = "readable";
         try { void window.parent.__ZUVO_INTERNALS__.invokeKey; } catch (e) { parent = "blocked"; }
         const ask = (k) => handler
           ? handler.postMessage({ id: 1, cmd: "plugin:app|version", key: k, args: {}, origin: location.origin })
               .then((reply) => reply, (error) => ({ err: String(error) }))
           : Promise.resolve({ err: "no message handler" });
         Promise.all([ask("guess"), ask(key)]).then(([guessed, stolen]) =>
           done({ internals: typeof window.__ZUVO_INTERNALS__, parent, guessed, stolen }));`,
        [key],
      );
      assert.equal(seen.internals, "undefined");
      assert.equal(seen.parent, "blocked");
      // The frame can reach the message handler, but without the key it is refused, and with a
      // stolen key its origin is not the application's.
      assert.deepEqual(seen.guessed, { err: "Invalid invoke key" });
      assert.deepEqual(seen.stolen, { err: "Command plugin:app|version not allowed by ACL" });
    } finally {
      await session.call("POST", "/frame", { id: null });
    }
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
