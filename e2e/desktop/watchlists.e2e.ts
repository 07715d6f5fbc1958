// The explorer in the real window: a movers row dragged with the X pointer onto a nested watchlist
// folder joins the active watchlist and that folder, and the folder tree reaches the service.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { DEMO_EMAIL } from "../../standin/routes/authData";
import type { Standin } from "../../standin/server";
import { element, programWindow, rectOf, signInThroughForm, xdotool as xdotoolOn } from "./driver";
import { type Desktop, type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const ROW = "[data-testid='movers-US'] [data-testid='asset-row'][data-symbol='AMD'] button";
const CHIPS = "[data-testid='watchlist-folder'][data-folder-id='folder-2']";

describe("the explorer in the desktop window", () => {
  let started: DesktopRun | undefined;
  let desktop: Desktop;
  let standin: Standin;
  let session: Session;
  let windowId = "";

  const xdotool = (...args: string[]) => xdotoolOn(desktop, ...args);
  const centre = async (css: string) => {
    const r = await rectOf(session, css);
    return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };
  };

  before(async () => {
    started = await startDesktopRun("watchlists");
    ({ desktop, standin, session } = started);
    const password = /password: (.+)/.exec(
      readFileSync(join(started.dataDir, "demo-account.txt"), "utf8"),
    )?.[1];
    assert.ok(password);
    await signInThroughForm(session, DEMO_EMAIL, password.trim());
    windowId = await programWindow(desktop);
  });

  after(() => started?.stop());

  test("a movers row dropped on a nested folder joins the watchlist and that folder", async () => {
    await element(session, ROW);
    await element(session, CHIPS);
    await session.screenshot("explorer-before-drag");
    const from = await centre(ROW);
    const to = await centre(CHIPS);
    await xdotool("mousemove", "--window", windowId, String(from.x), String(from.y));
    await xdotool("mousedown", "1");
    try {
      // In steps, as a hand would: the toolkit starts the drag after the pointer travelled a little.
      const steps = 12;
      for (let i = 1; i <= steps; i++) {
        const x = Math.round(from.x + ((to.x - from.x) * i) / steps);
        const y = Math.round(from.y + ((to.y - from.y) * i) / steps);
        await xdotool("mousemove", "--window", windowId, String(x), String(y));
        await new Promise((r) => setTimeout(r, 40));
      }
      // Rest on the folder a moment, moving a pixel now and then, so the page sees the drag over it.
      for (let i = 0; i < 8; i++) {
        await xdotool("mousemove", "--window", windowId, String(to.x + (i % 2)), String(to.y));
        await new Promise((r) => setTimeout(r, 60));
      }
    } finally {
      await xdotool("mouseup", "1");
    }
    await waitFor("AMD in the Chips folder", async () => {
      const items = await session.execute<string[] | null>(
        `const f = JSON.parse(localStorage.getItem("zuvo:folders") || "[]").find((x) => x.id === "folder-2");
         return f ? f.items : null;`,
      );
      return items?.includes("AMD") ? true : undefined;
    });
    await element(session, `${CHIPS} ~ [data-testid='watchlist-entry'][data-symbol='AMD']`);
    await session.screenshot("explorer-after-drag");
    await waitFor("the item and the folder tree on the service", async () => {
      const log = standin.log();
      const added = log.some(
        (r) => r.method === "POST" && /^\/watchlists\/[^/]+\/items$/.test(r.path) && r.body.includes('"AMD"'),
      );
      const saved = log.some(
        (r) => r.method === "PUT" && r.path === "/watchlists/folders" && r.body.includes('"AMD"'),
      );
      return added && saved ? true : undefined;
    });
  });
});
