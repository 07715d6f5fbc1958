// The workspace frame in the real window under a window manager: the signed-out screen, then the
// frame; a double click on the title strip maximises the window and a second one restores it; a
// press-and-move on the strip moves the window natively, one on its workspace chip does not.
import assert from "node:assert/strict";
import { type ChildProcess, spawn } from "node:child_process";
import { after, before, describe, test } from "node:test";
import {
  element,
  programEnded,
  programWindow,
  rectOf,
  restartProgram,
  SIGNED_OUT_SCREEN,
  signInThroughForm,
  xdotool as xdotoolOn,
} from "./driver";
import { type Desktop, run, type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-workspace@example.com";
const PASSWORD = "desktop-e2e-password";
const STRIP = "[data-testid='title-strip']";

interface Geometry {
  x: number;
  y: number;
  width: number;
  height: number;
}

describe("the workspace frame in the desktop window", () => {
  let started: DesktopRun | undefined;
  let desktop: Desktop;
  let windowManager: ChildProcess | undefined;
  let session: Session;
  let windowId = "";

  const xdotool = (...args: string[]) => xdotoolOn(desktop, ...args);
  /** The program's window on the screen: position of its client area and its size. */
  const geometry = async (): Promise<Geometry> => {
    const out = await xdotool("getwindowgeometry", "--shell", windowId);
    const value = (name: string) => Number(new RegExp(`^${name}=(\\d+)$`, "m").exec(out)?.[1]);
    return { x: value("X"), y: value("Y"), width: value("WIDTH"), height: value("HEIGHT") };
  };
  const isMaximized = async () => (await session.invoke("plugin:window|is_maximized")).ok;
  /** A point on the bare strip, relative to the window. */
  const stripPoint = async () => {
    const strip = await rectOf(session, STRIP);
    // Left of the middle: the right end is reserved for the workspace switcher.
    return [String(Math.round(strip.x + strip.width / 3)), String(Math.round(strip.y + strip.height / 2))];
  };

  before(async () => {
    started = await startDesktopRun("workspace", { account: { email: EMAIL, password: PASSWORD } });
    ({ desktop, session } = started);
    // Maximising and moving are the window manager's: run one on the test's display.
    windowManager = spawn("openbox", ["--sm-disable"], { env: desktop.env.env, stdio: "ignore" });
    await waitFor("the window manager", async () => {
      const root = await run("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], desktop.env.env);
      return /window id #/.test(root.stdout) ? true : undefined;
    });
    await desktop.waitForPage();
    windowId = await programWindow(desktop);
  });

  after(async () => {
    windowManager?.kill("SIGTERM");
    await started?.stop();
  });

  test("shows the signed-out screen, then the frame with its title strip after signing in", async () => {
    await element(session, SIGNED_OUT_SCREEN);
    await session.screenshot("workspace-signed-out");
    await signInThroughForm(session, EMAIL, PASSWORD);
    const strip = await rectOf(session, STRIP);
    assert.deepEqual([strip.x, strip.y, strip.height], [0, 0, 28]);
    assert.equal(strip.width, (await geometry()).width);
    await element(session, "[data-testid='chat-rail']");
    await session.screenshot("workspace-frame");
  });

  test("a double click on the strip maximises the window, a second one restores it", async () => {
    const normal = await geometry();
    assert.equal(await isMaximized(), false);
    const [x, y] = await stripPoint();
    await xdotool("mousemove", "--window", windowId, x as string, y as string);
    await xdotool("click", "--repeat", "2", "--delay", "60", "1");
    await waitFor("the maximised window", async () => ((await isMaximized()) === true ? true : undefined));
    const maximised = await waitFor("the larger window", async () => {
      const now = await geometry();
      return now.width > normal.width && now.height > normal.height ? now : undefined;
    });
    assert.equal(maximised.width, 1920);
    // The page follows the window.
    await waitFor("the page at the new width", async () =>
      (await session.execute<number>("return window.innerWidth;")) === 1920 ? true : undefined,
    );

    const [x2, y2] = await stripPoint();
    await xdotool("mousemove", "--window", windowId, x2 as string, y2 as string);
    await xdotool("click", "--repeat", "2", "--delay", "60", "1");
    await waitFor("the restored window", async () => ((await isMaximized()) === false ? true : undefined));
    await waitFor("the size back", async () => {
      const now = await geometry();
      return now.width === normal.width && now.height === normal.height ? true : undefined;
    });
  });

  test("pressing the strip and moving the pointer moves the window", async () => {
    const start = await geometry();
    const [x, y] = await stripPoint();
    await xdotool("mousemove", "--window", windowId, x as string, y as string);
    await xdotool("mousedown", "1");
    try {
      // In steps, as a hand would; the window manager follows the pointer once the move began.
      for (const [dx, dy] of [
        [10, 5],
        [30, 15],
        [60, 30],
      ]) {
        await xdotool("mousemove_relative", "--", String(dx), String(dy));
      }
      // The press reaches the window manager through the page and the shell; on a loaded machine
      // the move begins after those steps, and it follows only motion that comes after it began.
      // So the hand keeps moving until the window follows.
      await waitFor("the window to follow the pointer", async () => {
        const now = await geometry();
        if (now.x !== start.x || now.y !== start.y) return now;
        await xdotool("mousemove_relative", "--", "4", "2");
        return undefined;
      });
    } finally {
      await xdotool("mouseup", "1");
    }
    const moved = await geometry();
    assert.ok(
      moved.x > start.x && moved.y > start.y,
      `moved from ${JSON.stringify(start)} to ${JSON.stringify(moved)}`,
    );
    assert.deepEqual([moved.width, moved.height], [start.width, start.height]);
    assert.equal(await isMaximized(), false);
  });

  test("the strip's workspace chip opens its menu and starts no window drag", async () => {
    const start = await geometry();
    // The page lays out at a window size it is told of after the window has it: the chip's place
    // is read once the page's width is the window's (a restore just before left it at the old one).
    await waitFor("the page at the window's width", async () =>
      (await session.execute<number>("return window.innerWidth;")) === start.width ? true : undefined,
    );
    const chip = await rectOf(session, "[data-testid='workspace-chip']");
    const [x, y] = [
      String(Math.round(chip.x + chip.width / 2)),
      String(Math.round(chip.y + chip.height / 2)),
    ];
    // Toasts stack over the strip's right end (this display has no keyring to keep the session),
    // and one can come late, on a loaded machine after the chip was found: each press waits until
    // the chip is what lies at its point.
    const chipUncovered = () =>
      waitFor("nothing over the workspace chip", async () =>
        (await session.execute<boolean>(
          `for (const b of document.querySelectorAll("[data-toast-kind] button[aria-label='Dismiss']")) b.click();
           const chip = document.querySelector("[data-testid='workspace-chip']");
           const at = document.elementFromPoint(${x}, ${y});
           return document.querySelectorAll("[data-toast-kind]").length === 0 && !!chip && !!at && chip.contains(at);`,
        ))
          ? true
          : undefined,
      );
    await chipUncovered();
    await xdotool("mousemove", "--window", windowId, x, y);
    await xdotool("mousedown", "1");
    try {
      for (const [dx, dy] of [
        [10, 5],
        [30, 15],
      ]) {
        await xdotool("mousemove_relative", "--", String(dx), String(dy));
      }
    } finally {
      await xdotool("mouseup", "1");
    }
    assert.deepEqual(await geometry(), start, "a press on the chip moved the window");

    await chipUncovered();
    await xdotool("mousemove", "--window", windowId, x, y);
    await xdotool("click", "1");
    const names = await waitFor("the workspace menu", async () => {
      const shown = await session.execute<string[]>(
        `return [...document.querySelectorAll("[role='menu'] [role='menuitemradio']")].map((e) => e.textContent);`,
      );
      return shown.length > 0 ? shown : undefined;
    });
    assert.deepEqual(names, ["Macro desk", "Crypto trader"]);
    assert.deepEqual(await geometry(), start);
    await session.screenshot("workspace-switcher-menu");
    await xdotool("click", "1");
    await waitFor("the menu to close", async () =>
      (await session.execute<boolean>(`return document.querySelector("[role='menu']") === null;`))
        ? true
        : undefined,
    );
  });

  test("a tab opened just before the window is closed is there after a restart", async () => {
    const tabs = `return [...document.querySelectorAll(".dv-tab [data-panel-tab]")].map((e) => e.getAttribute("data-panel-tab"));`;
    const stored = `return JSON.parse(localStorage.getItem("zuvo:openTabs") ?? "[]").map((t) => t.id);`;
    const before = await session.execute<string[]>(stored);
    assert.ok(!before.includes("STOCK-TSLA"));
    // Open a tab and close the window at once, well inside the 300 ms the save waits for.
    const opened = await session.execute<string[]>(
      `window.dispatchEvent(new CustomEvent("zuvo:open-asset-notes", { detail: { symbol: "TSLA" } })); ${stored}`,
    );
    await xdotool("windowactivate", "--sync", windowId);
    await xdotool("key", "--clearmodifiers", "alt+F4");
    assert.deepEqual(opened, before, "the tab was saved before the close began");
    // The close ends the program by itself once the page has written its saves; a restart at once
    // would have the driver end it first, in the middle of that.
    await programEnded(desktop, "the closed program to end");
    session = await restartProgram(desktop);
    // Without a Secret Service on this display the tokens were kept in memory only: sign in again.
    await signInThroughForm(session, EMAIL, PASSWORD);
    const restored = await waitFor("the restored tabs", async () => {
      const ids = await session.execute<string[]>(tabs);
      return ids.length > 0 ? ids : undefined;
    });
    assert.ok(restored.includes("STOCK-TSLA"), `restored tabs: ${restored.join(", ")}`);
    await session.screenshot("workspace-tab-kept-after-close");
  });
});
