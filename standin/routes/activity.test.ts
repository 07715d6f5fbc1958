// @vitest-environment node
// The stand-in's AI activity history over TLS: paging, detail, seen marks, and the reads of a
// streamed answer filed under their tool call ids.
import { request } from "node:https";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as activity from "./activity";
import type { StandinActivity } from "./activityData";
import * as auth from "./auth";
import { chatRoutes } from "./chat";

let t: TestStandin;

beforeAll(async () => {
  t = await startTestStandin([auth, chatRoutes({ frameGapMs: 0 }), activity]);
});
afterAll(async () => {
  await t.close();
});

type Page = { items: StandinActivity[]; nextCursor: string | null };
const page = async (token: string, query: string) =>
  (await t.call(`/activity${query}`, { token })).json as Page;

describe("activity stand-in", () => {
  it("refuses callers without a session", async () => {
    for (const path of ["/activity", "/activity/unseen-count", "/activity/act-001"]) {
      expect((await t.call(path)).status, path).toBe(401);
    }
  });

  it("pages through 75 seeded items newest first, without their detail", async () => {
    const token = await t.signUp("pager@example.com");
    const first = await page(token, "?limit=30");
    const second = await page(token, `?before=${first.nextCursor}&limit=30`);
    const third = await page(token, `?before=${second.nextCursor}&limit=30`);
    const all = [...first.items, ...second.items, ...third.items];
    expect([first.items.length, second.items.length, third.items.length, third.nextCursor]).toEqual([
      30,
      30,
      15,
      null,
    ]);
    expect(new Set(all.map((i) => i.id)).size).toBe(75);
    expect(all.map((i) => i.occurredAt)).toEqual(
      all
        .map((i) => i.occurredAt)
        .sort()
        .reverse(),
    );
    expect(all.some((i) => i.kind === "decision") && all.some((i) => i.kind === "reading")).toBe(true);
    expect(all.every((i) => i.detail === undefined && i.outputPreview === undefined)).toBe(true);
  });

  it("gives one item with its detail, marks it seen and counts the unseen", async () => {
    const token = await t.signUp("seen@example.com");
    const { items } = await page(token, "?limit=5");
    const decision = items.find((i) => i.kind === "decision")!;
    const full = (await t.call(`/activity/${decision.id}`, { token })).json as StandinActivity;
    expect(full.detail?.action).toBeTruthy();
    expect((await t.call("/activity/nope", { token })).status).toBe(404);
    const count = async () =>
      ((await t.call("/activity/unseen-count", { token })).json as { count: number }).count;
    const before = await count();
    const unseen = items.find((i) => !i.seen)!;
    expect((await t.call(`/activity/${unseen.id}/seen`, { method: "POST", token })).status).toBe(200);
    expect(await count()).toBe(before - 1);
  });

  it("files a streamed read under its tool call id, later than the step, with its own verb", async () => {
    const token = await t.signUp("stream@example.com");
    const started = Date.now();
    const res = await fetchStream(token);
    expect(res).toContain("toolCallId");
    const { items } = await page(token, "?limit=1");
    expect(items[0]).toMatchObject({
      toolCallId: expect.stringMatching(/^call-/),
      ticker: "NVDA",
      source: "chat",
    });
    expect(items[0]!.verb).toMatch(/^Checked /);
    expect(Date.parse(items[0]!.occurredAt)).toBeGreaterThan(started);
  });

  it("seeds N items for a user through the control", async () => {
    const token = await t.signUp("seeded@example.com");
    const seeded = await t.call("/__standin/activity/seed", {
      method: "POST",
      body: { email: "seeded@example.com", count: 3 },
    });
    expect(seeded.status).toBe(200);
    expect((await page(token, "")).items).toHaveLength(3);
  });
});

/** The raw text of one answer stream. */
async function fetchStream(token: string): Promise<string> {
  return new Promise((resolve, reject) => {
    const body = JSON.stringify({ messages: [{ role: "user", content: "NVDA price" }] });
    const req = request(
      `${t.standin.url}/chat/stream`,
      {
        method: "POST",
        ca: t.ca,
        headers: { authorization: `Bearer ${token}`, "content-type": "application/json" },
      },
      (res) => {
        let text = "";
        res.on("data", (c: Buffer) => {
          text += c.toString("utf8");
        });
        res.on("end", () => resolve(text));
        res.on("error", reject);
      },
    );
    req.on("error", reject);
    req.end(body);
  });
}
