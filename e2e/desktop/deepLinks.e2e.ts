// "zuvo" links and Google sign-in in the real program: a link it was started with is what
// get_current answers; a link opened by the desktop (the program's own desktop entry, in the test's
// XDG folders) only raises the running window; Google's page goes to the desktop's https handler,
// and completing it there signs the page in.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { request as httpsRequest } from "node:https";
import { join } from "node:path";
import { after, describe, test } from "node:test";
import { click, closeWelcomeTour, openSignIn } from "./driver";
import { catchDefaultHandler, executable, repoRoot, run, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const LINK = "zuvo://attribution?token=e2e-attribution-token";
const DESKTOP_ENTRY_TOOL = join(repoRoot, "build/tools/zuvo-desktop-entry");
const CA = join(repoRoot, "build/standin-ca/ca.pem");

/** One GET that trusts the stand-in's CA, as the system browser would open the page. */
function open(url: string): Promise<number> {
  return new Promise((resolve, reject) => {
    httpsRequest(url, { ca: readFileSync(CA) }, (res) => {
      res.resume();
      res.on("end", () => resolve(res.statusCode ?? 0));
    })
      .on("error", reject)
      .end();
  });
}

describe("deep links and Google sign-in", () => {
  let current: DesktopRun | undefined;
  after(async () => {
    await current?.stop();
  });

  test("a link the program was started with is what get_current answers", async () => {
    current = await startDesktopRun("deep-link-start", { args: [LINK] });
    assert.deepEqual(await current.session.invoke("plugin:deep-link|get_current"), { ok: [LINK] });
    await current.stop();
    current = undefined;
  });

  test("a link the desktop opens raises the running window and starts no second one", async () => {
    let caught = "";
    current = await startDesktopRun("deep-link-open", {
      prepare: (folder) => {
        caught = catchDefaultHandler(folder, ["https"]);
      },
    });
    const { desktop, session } = current;
    assert.deepEqual(await session.invoke("plugin:deep-link|get_current"), { ok: null });
    const installed = await run(DESKTOP_ENTRY_TOOL, ["install", executable], desktop.env.env);
    assert.equal(installed.code, 0, installed.stderr);
    const entry = join(desktop.env.folder, "data", "applications", "zuvo-terminal.desktop");
    assert.equal((await run("desktop-file-validate", [entry], desktop.env.env)).code, 0);

    await session.call("POST", "/window/minimize", {});
    const state = () =>
      session.execute<[string, boolean]>("return [document.visibilityState, document.hasFocus()];");
    await waitFor("the window to go away", async () => ((await state())[0] === "hidden" ? true : undefined));
    const opened = await run("gio", ["open", LINK], desktop.env.env);
    assert.equal(opened.code, 0, opened.stderr);
    await waitFor("the window to come back", async () => {
      const [visibility, focused] = await state();
      return visibility === "visible" && focused ? true : undefined;
    });
    assert.equal((await desktop.windows("Zuvo Terminal")).length, 1);

    // Google: the provider's page goes to the desktop's https handler; completing it signs in.
    const tourPending = await openSignIn(session);
    await session.screenshot("deep-links-sign-in-providers");
    await click(session, "[data-testid='sign-in-google']");
    const url = await waitFor("Google's page at the https handler", async () => {
      const lines = existsSync(caught) ? readFileSync(caught, "utf8").trim().split("\n") : [];
      return lines.find((line) => line.includes("/auth/consent/google?"));
    });
    const page = new URL(url);
    assert.equal(page.searchParams.get("redirect_uri"), "https://localhost:47443/auth/google/callback");
    assert.match(page.searchParams.get("state") ?? "", /^[0-9a-f-]{36}\|desktop\|zuvo:\/\/auth-callback$/);
    assert.equal(await open(url), 200);
    await waitFor("the signed-in workspace", async () =>
      (await session.execute<boolean>("return !!document.querySelector('[data-testid=workspace-frame]');"))
        ? true
        : undefined,
    );
    if (tourPending) await closeWelcomeTour(session);
    await session.screenshot("deep-links-google-signed-in");
    assert.ok(
      !desktop.output.includes(page.searchParams.get("state") ?? "-"),
      "the state reached a log line",
    );
  });
});
