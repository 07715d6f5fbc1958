// The dashboard in the real window: after signing in the first run shows the dashboard's grid; a
// widget pressed on its title bar and moved with the X pointer follows it, and its new place is
// saved; the ticker tape scrolls, and an item pressed with the pointer opens its asset.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { element, rectOf, signInThroughForm } from "./driver";
import { type Desktop, run, type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-dashboard@example.com";
const PASSWORD = "desktop-e2e-password";
const WIDGET = "[data-widget-id='crypto']";
const TITLE_BAR = `${WIDGET} .widget-drag-handle`;

interface StoredCell {
  x: number;
  y: number;
}

describe("the dashboard in the desktop window", () => {
  let started: DesktopRun | undefined;
  let desktop: Desktop;
  let session: Session;
  let windowId = "";

  const xdotool = async (...args: string[]) => {
    const result = await run("xdotool", args, desktop.env.env);
    assert.equal(result.code, 0, `xdotool ${args.join(" ")}: ${result.stderr}`);
    return result.stdout;
  };
  const storedCell = () =>
    session.execute<StoredCell | null>(
      `const raw = localStorage.getItem("zuvo:dashboard-layout-v14");
       const bp = document.querySelector("[data-grid-breakpoint]")?.getAttribute("data-grid-breakpoint");
       const item = raw && bp ? (JSON.parse(raw)[bp] || []).find((i) => i.i === "crypto") : undefined;
       return item ? { x: item.x, y: item.y } : null;`,
    );

  before(async () => {
    started = await startDesktopRun("dashboard", { account: { email: EMAIL, password: PASSWORD } });
    ({ desktop, session } = started);
    windowId = await waitFor("the program's window", async () => {
      const found = await run(
        "xdotool",
        ["search", "--onlyvisible", "--name", "^Zuvo Terminal$"],
        desktop.env.env,
      );
      return found.stdout.trim().split("\n").filter(Boolean)[0];
    });
  });

  after(() => started?.stop());

  test("a widget dragged by its title bar moves and its place is saved", async () => {
    await signInThroughForm(session, EMAIL, PASSWORD);
    await element(session, TITLE_BAR);
    await session.execute(`document.querySelector(arguments[0]).scrollIntoView({ block: "center" });`, [
      WIDGET,
    ]);
    const start = await rectOf(session, WIDGET);
    const bar = await rectOf(session, TITLE_BAR);
    const before = await storedCell();
    await session.screenshot("dashboard-before-drag");

    const x = Math.round(bar.x + 24);
    const y = Math.round(bar.y + bar.height / 2);
    await xdotool("mousemove", "--window", windowId, String(x), String(y));
    await xdotool("mousedown", "1");
    try {
      // In steps, as a hand would: the grid starts a drag only after a few pixels.
      for (const dx of [8, 40, 120, 200, 260]) {
        await xdotool("mousemove", "--window", windowId, String(x + dx), String(y + Math.round(dx / 4)));
      }
    } finally {
      await xdotool("mouseup", "1");
    }

    const moved = await waitFor("the widget in its new place", async () => {
      const now = await rectOf(session, WIDGET);
      return now.x > start.x + 100 ? now : undefined;
    });
    const saved = await waitFor("the saved place", async () => {
      const cell = await storedCell();
      return cell && before && cell.x > before.x ? cell : undefined;
    });
    assert.ok(moved.x > start.x, `moved from ${JSON.stringify(start)} to ${JSON.stringify(moved)}`);
    assert.ok(saved.x > (before?.x ?? 0), `saved ${JSON.stringify(saved)} after ${JSON.stringify(before)}`);
    await session.screenshot("dashboard-after-drag");
  });

  test("the ticker tape moves, and a click on an item opens its asset tab", async () => {
    await element(session, "[data-testid='ticker-tape'] .tk-item");
    // The first item's place, twice, a little apart: the loop runs at 50 px a second.
    const first = "[data-testid='ticker-tape'] .tk-item";
    const before = await rectOf(session, first);
    const moved = await waitFor("the tape to move", async () => {
      const now = await rectOf(session, first);
      return before.x - now.x >= 10 ? now : undefined;
    });
    assert.ok(moved.x < before.x, `the tape went from x ${before.x} to ${moved.x}`);
    await session.screenshot("dashboard-tape");

    // A stock item well inside the window, pressed with the X pointer where it is now.
    // The tape moves on, so when only unclickable items (VIX, 10Y, DXY) are in the middle, wait for the next.
    const target = await waitFor("a stock item on screen", async () => {
      const found = await session.execute<{ symbol: string; x: number; y: number } | null>(
        `const strip = document.querySelector("[data-testid='ticker-tape']").getBoundingClientRect();
       for (const el of document.querySelectorAll("[data-testid='ticker-tape'] .tk-clickable")) {
         const r = el.getBoundingClientRect();
         if (r.x > strip.x + 200 && r.right < strip.right - 200 && /^[A-Z]+$/.test(el.dataset.symbol))
           return { symbol: el.dataset.symbol, x: Math.round(r.x + 12), y: Math.round(r.y + r.height / 2) };
       }
       return null;`,
      );
      return found ?? undefined;
    });
    await xdotool("mousemove", "--window", windowId, String(target.x), String(target.y));
    await xdotool("click", "1");
    // A pair opens under its full name ("BTC" is "BTC/USD"), so the tab is found by its start.
    await element(session, `[data-testid='asset-panel'][data-symbol^='${target.symbol}']`);
    await session.screenshot("dashboard-tape-opened-asset");
  });
});
