// Chart answers and ratings in Chromium against the stand-in: a price chart drawn under its answer
// with ranges that change it, a long conversation of charts that never has more than six drawn
// while it scrolls, and ratings that reach the service, are taken back when refused and come back
// with the conversation after a reload.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Locator, Page } from "playwright-core";
import type { Standin } from "../../standin/server";
import { type ChatRailE2E, signUp, startChatRailE2E } from "./chatRail";
import { screenshot, type TrackedPage } from "./harness";

let env: ChatRailE2E;
let standin: Standin;
let tracked: TrackedPage;
let email = "";
const MOST_DRAWN = 6;

before(async () => {
  env = await startChatRailE2E("chat-charts");
  ({ standin, tracked } = env);
  email = await signUp(tracked.page, "charts");
});

after(async () => {
  await env?.close();
});

const rail = (page: Page) => page.getByTestId("chat-panel");

async function ask(page: Page, question: string): Promise<Locator> {
  await rail(page).getByRole("button", { name: "New chat" }).first().click();
  const input = rail(page).getByTestId("chat-input");
  await input.fill(question);
  await input.press("Enter");
  const answer = rail(page).locator('[data-testid="answer"][data-streaming="false"]').last();
  await answer.waitFor({ timeout: 20_000 });
  return answer;
}

const candles = (answer: Locator) =>
  answer.getByTestId("inline-chart-canvas").evaluate((el) => Number((el as HTMLElement).dataset.candles));

/** Waits for two frames, so that visibility changes of the last scroll have been delivered. */
const settle = (page: Page) =>
  page.evaluate(
    () => new Promise<void>((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve()))),
  );

test('"NVDA chart" draws candles under the answer, and the ranges change them', async () => {
  const { page } = tracked;
  const answer = await ask(page, "NVDA chart");
  const card = answer.getByTestId("price-chart-card");
  await card.getByTestId("inline-chart").waitFor();
  await card.locator("canvas").first().waitFor();
  assert.equal(await candles(answer), 31);
  await card.getByRole("button", { name: "1W", exact: true }).click();
  assert.equal(await candles(answer), 8);
  await card.getByRole("button", { name: "ALL", exact: true }).click();
  assert.equal(await candles(answer), 250);
  await card.getByRole("button", { name: "Indicators: All" }).waitFor();
  await screenshot(page, "chat-chart-answer");
});

test("a bad rating reaches the service; a refused one leaves no mark and says so", async () => {
  const { page } = tracked;
  const answer = rail(page).locator('[data-testid="answer"]').last();
  await answer.getByRole("button", { name: "Bad response" }).click();
  const dialog = page.getByTestId("feedback-dialog");
  await dialog.getByRole("combobox").selectOption("wrong_symbol");
  await dialog.getByRole("textbox").fill("  Drew the wrong ticker  ");
  await dialog.getByRole("button", { name: "Submit" }).click();
  await dialog.waitFor({ state: "detached" });
  const sent = standin.log().filter((r) => r.method === "POST" && r.path === "/chat/feedback");
  assert.equal(sent.length, 1);
  const body = JSON.parse(sent[0]!.body) as Record<string, unknown>;
  assert.deepEqual(
    { rating: body.rating, category: body.category, comment: body.comment },
    { rating: "negative", category: "wrong_symbol", comment: "Drew the wrong ticker" },
  );
  assert.equal(
    await answer.getByRole("button", { name: "Bad response" }).getAttribute("title"),
    "You disliked this",
  );

  standin.script({
    method: "POST",
    path: "/chat/feedback",
    status: 500,
    times: 1,
    body: { message: "down" },
  });
  await answer.getByRole("button", { name: "Good response" }).click();
  await dialog.getByRole("button", { name: "Submit" }).click();
  await dialog.getByRole("alert").getByText("Couldn't send feedback. Try again.").waitFor();
  await screenshot(page, "chat-feedback-refused");
  await dialog.getByRole("button", { name: "Cancel" }).click();
  await dialog.waitFor({ state: "detached" });
  assert.equal(
    await answer.getByRole("button", { name: "Good response" }).getAttribute("aria-pressed"),
    "false",
  );
  assert.equal(
    await answer.getByRole("button", { name: "Bad response" }).getAttribute("aria-pressed"),
    "true",
  );
});

test("after a reload, the conversation from the history shows the earlier rating", async () => {
  const { page } = tracked;
  await page.reload();
  await page.getByTestId("workspace-frame").waitFor();
  // Another tab is in front, so that choosing the conversation activates its tab.
  await rail(page).getByRole("button", { name: "New chat" }).first().click();
  await rail(page).getByRole("button", { name: "Conversation history" }).click();
  const history = rail(page).getByTestId("chat-history");
  await history
    .getByRole("button", { name: /NVDA chart/ })
    .first()
    .click();
  await history.waitFor({ state: "detached" });
  const bad = rail(page)
    .locator('[data-testid="answer"]')
    .last()
    .getByRole("button", { name: "Bad response" });
  await page.waitForFunction(
    () =>
      [...document.querySelectorAll('[data-testid="answer"] button[aria-label="Bad response"]')].some(
        (b) => b.getAttribute("aria-pressed") === "true",
      ),
    undefined,
    { timeout: 10_000 },
  );
  assert.equal(await bad.getAttribute("aria-pressed"), "true");
  assert.ok(
    standin.log().some((r) => r.method === "GET" && /^\/chat\/conversations\/[^/]+\/feedback$/.test(r.path)),
  );
});

test("scrolling a conversation of forty charts never has more than six drawn", async () => {
  const { page } = tracked;
  const seed = standin.router.controlAction("POST chat/seed-chart-conversation");
  assert.ok(seed);
  const seeded = await seed({ email });
  assert.equal(seeded.status, 200);
  await rail(page).getByRole("button", { name: "Conversation history" }).click();
  const history = rail(page).getByTestId("chat-history");
  await history.getByRole("button", { name: /Charts of 40 tickers/ }).click();
  await history.waitFor({ state: "detached" });
  const list = rail(page).getByTestId("message-list");
  await page.waitForFunction(() => document.querySelectorAll('[data-testid="chart-host"]').length >= 40);

  // Messages not laid out yet keep a height of their own, so the list's length and the place
  // scrolled to hold still while messages come and go from view.
  const flat = await list.evaluate(
    (el) => [...el.children].filter((child) => child.getBoundingClientRect().height === 0).length,
  );
  assert.equal(flat, 0, "no message of the list is flattened to nothing");

  const drawnNow = () => page.locator('[data-testid="chart-host"][data-drawn="true"]').count();
  let most = 0;
  let everDrawn = 0;
  const height = await list.evaluate((el) => el.scrollHeight);
  for (let top = 0; top <= height; top += 300) {
    await list.evaluate((el, y) => {
      el.scrollTop = y;
    }, top);
    await settle(page);
    const drawn = await drawnNow();
    most = Math.max(most, drawn);
    everDrawn += drawn > 0 ? 1 : 0;
  }
  // A jump back to the top draws there again, within the same budget.
  await list.evaluate((el) => {
    el.scrollTop = 0;
  });
  await settle(page);
  // Its chart shows once it has been painted off the page, and keeps what was painted.
  const shown = page
    .locator('[data-testid="chart-host"][data-drawn="true"]')
    .filter({ has: page.locator("canvas") })
    .first();
  await shown.waitFor();
  const colours = await shown.evaluate((host) => {
    const canvases = [...host.querySelectorAll("*")].flatMap((el) => [
      ...(el.shadowRoot?.querySelectorAll("canvas") ?? []),
    ]);
    let seen = 0;
    for (const canvas of canvases) {
      const pixels = canvas.getContext("2d")?.getImageData(0, 0, canvas.width, canvas.height).data ?? [];
      const colours = new Set<number>();
      for (let i = 0; i < pixels.length; i += 4 * 97)
        colours.add((pixels[i]! << 16) | (pixels[i + 1]! << 8) | pixels[i + 2]!);
      seen = Math.max(seen, colours.size);
    }
    return seen;
  });
  assert.ok(colours > 3, `the shown chart is painted, saw ${colours} colours at most in a canvas`);
  await screenshot(page, "chat-charts-long-conversation");
  assert.ok(everDrawn > 0, "charts were drawn while scrolling");
  assert.ok(most <= MOST_DRAWN, `at most ${MOST_DRAWN} drawn, saw ${most}`);
  assert.ok(most >= 2, `the visible charts were drawn, saw ${most}`);

  // While the list scrolls, a chart under the pointer lets it through to the list (no crosshair
  // drawn on each frame); once the list rests, the chart takes it again.
  const box = await page.locator('[data-testid="chart-host"][data-drawn="true"]').first().boundingBox();
  assert.ok(box);
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await page.mouse.move(point.x, point.y);
  await page.waitForFunction(() => !document.querySelector("[data-charts-scrolling]"), undefined, {
    timeout: 5_000,
  });
  const inChartWhile = await list.evaluate(
    (el, at) =>
      new Promise<boolean[]>((resolve) => {
        // No named functions in here: the test runner's transform would name them with a helper
        // that the page lacks.
        const before = !!document.elementFromPoint(at.x, at.y)?.closest(".zuvo-chart-host");
        el.addEventListener(
          "scroll",
          () => resolve([before, !!document.elementFromPoint(at.x, at.y)?.closest(".zuvo-chart-host")]),
          { once: true },
        );
        el.scrollTop += 20;
      }),
    point,
  );
  assert.deepEqual(inChartWhile, [true, false], "the chart under the pointer, then not while scrolling");
  await page.waitForFunction(
    (at) => !!document.elementFromPoint(at.x, at.y)?.closest(".zuvo-chart-host"),
    point,
    { timeout: 5_000 },
  );
});
