// The shortcuts in the real window: key presses from the X server (not the driver) reach the page —
// Ctrl+K opens the palette, Ctrl+Tab moves to the next panel, Ctrl+W closes the active one and
// Ctrl+B folds the explorer — and the toolkit keeps none of them for itself.
import assert from "node:assert/strict";
import { type ChildProcess, spawn } from "node:child_process";
import { after, before, describe, test } from "node:test";
import { element, programWindow, signInThroughForm, xdotool as xdotoolOn } from "./driver";
import { type Desktop, run, type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-shortcuts@example.com";
const PASSWORD = "desktop-e2e-password";

interface DockTabs {
  ids: string[];
  active: string | null;
}

describe("keyboard shortcuts in the desktop window", () => {
  let started: DesktopRun | undefined;
  let desktop: Desktop;
  let windowManager: ChildProcess | undefined;
  let session: Session;
  let windowId = "";

  const xdotool = (...args: string[]) => xdotoolOn(desktop, ...args);
  const key = (combo: string) => xdotool("key", "--clearmodifiers", combo);
  const dockTabs = () =>
    session.execute<DockTabs>(
      `return {
        ids: [...document.querySelectorAll(".dv-tab [data-panel-tab]")].map((e) => e.getAttribute("data-panel-tab")),
        active: document.querySelector(".dv-tab.dv-active-tab [data-panel-tab]")?.getAttribute("data-panel-tab") ?? null,
      };`,
    );
  const present = (css: string) =>
    session.execute<boolean>("return document.querySelector(arguments[0]) !== null;", [css]);
  const until = (what: string, check: () => Promise<boolean>) =>
    waitFor(what, async () => ((await check()) ? true : undefined));
  /** A screenshot once the page has painted what it shows now. */
  const screenshot = async (name: string) => {
    await session.executeAsync(
      "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)));",
    );
    await session.screenshot(name);
  };

  before(async () => {
    started = await startDesktopRun("shortcuts", { account: { email: EMAIL, password: PASSWORD } });
    ({ desktop, session } = started);
    // Keyboard focus goes to the active window: a window manager gives it.
    windowManager = spawn("openbox", ["--sm-disable"], { env: desktop.env.env, stdio: "ignore" });
    await waitFor("the window manager", async () => {
      const root = await run("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], desktop.env.env);
      return /window id #/.test(root.stdout) ? true : undefined;
    });
    await desktop.waitForPage();
    await signInThroughForm(session, EMAIL, PASSWORD);
    await element(session, "[data-testid='explorer-rail']");
    windowId = await programWindow(desktop);
    await xdotool("windowactivate", "--sync", windowId);
  });

  after(async () => {
    windowManager?.kill("SIGTERM");
    await started?.stop();
  });

  test("Ctrl+K opens the palette, whose commands open a second panel", async () => {
    await key("ctrl+k");
    await element(session, "[data-testid='command-palette-input']");
    await screenshot("shortcuts-palette");
    await xdotool("type", "--delay", "20", "port");
    await key("Return");
    await until("the palette closes and the portfolio opens", async () => {
      const tabs = await dockTabs();
      return tabs.active === "portfolio" && !(await present("[data-testid='command-palette']"));
    });
    assert.deepEqual((await dockTabs()).ids, ["dashboard", "portfolio"]);
  });

  test("Ctrl+Tab moves to the next panel, wrapping; Ctrl+W closes the active one", async () => {
    await key("ctrl+Tab");
    await until("the dashboard is active", async () => (await dockTabs()).active === "dashboard");
    await key("ctrl+Tab");
    await until("the portfolio is active again", async () => (await dockTabs()).active === "portfolio");
    await key("ctrl+w");
    await until("the portfolio tab is closed", async () => (await dockTabs()).ids.join() === "dashboard");
    // The window itself stays: the toolkit did not take Ctrl+W for closing it.
    assert.equal(await programWindow(desktop), windowId);
  });

  test("Ctrl+B folds the explorer and unfolds it again", async () => {
    await key("ctrl+b");
    await until("the explorer is folded", async () => !(await present("[data-testid='explorer-rail']")));
    await screenshot("shortcuts-explorer-folded");
    await key("ctrl+b");
    await until("the explorer is back", () => present("[data-testid='explorer-rail']"));
  });
});
