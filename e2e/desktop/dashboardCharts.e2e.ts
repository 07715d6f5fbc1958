// The chart cell and AI summary in the real window: the summary's first chunks show while the
// stand-in's stream is still open, and the sector heat map draws its tiles (screenshot).
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { signInThroughForm } from "./driver";
import { type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-charts@example.com";
const PASSWORD = "desktop-e2e-password";

describe("the chart cell and AI summary in the desktop window", () => {
  let started: DesktopRun | undefined;
  let session: Session;

  before(async () => {
    started = await startDesktopRun("charts", {
      account: { email: EMAIL, password: PASSWORD },
      // Slow chunks: the window has time to show the first ones while the stream is open.
      beforeProgram: async (standin) => {
        await standin.router.controlAction("POST market-outlook")?.({ gapMs: 1_500 });
        return undefined;
      },
    });
    ({ session } = started);
  });

  after(() => started?.stop());

  const streams = async () =>
    ((await started?.standin.router.controlAction("GET market-outlook/streams")?.(undefined))?.value ??
      []) as { outcome: string }[];

  test("summary chunks appear before the stream ends", async () => {
    await signInThroughForm(session, EMAIL, PASSWORD);
    const seen = await waitFor("the summary's first chunk", async () => {
      const text = await session.execute<string | null>(
        `return document.querySelector("[data-testid='ai-summary-text']")?.textContent ?? null;`,
      );
      return text?.includes("Market Overview") ? text : undefined;
    });
    const open = (await streams()).filter((stream) => stream.outcome === "open").length;
    assert.equal(open, 1, "the stream is still open while its first chunk shows");
    assert.doesNotMatch(seen, /The dollar eases/, "the later chunks have not come yet");
    await session.execute(
      `document.querySelector("[data-testid='ai-summary']").scrollIntoView({ block: "center" });`,
    );
    await session.screenshot("desktop-ai-summary-streaming");
  });

  test("the sector heat map draws its tiles", async () => {
    await session.execute(
      `document.querySelector("[data-testid='tv-widgets']").scrollIntoView({ block: "center" });`,
    );
    const count = await waitFor("the heat map's tiles", async () => {
      const n = await session.execute<number>(
        `return document.querySelectorAll("[data-testid='sector-heatmap'] [data-testid='heatmap-tile']").length;`,
      );
      return n > 40 ? n : undefined;
    });
    assert.ok(count <= 60);
    await session.screenshot("desktop-sector-heatmap");
  });
});
