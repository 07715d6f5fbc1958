// The stand-in's research spaces: pages, the space limit, commits with stale revisions, replays and
// malformed bodies, the document limit, the demo account's seed, a restart, and the three-part token.
import { createHash, randomUUID } from "node:crypto";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as auth from "./auth";
import * as research from "./research";
import { DEMO_SPACE_ID } from "./researchData";

let t: TestStandin;
beforeAll(async () => {
  t = await startTestStandin([auth, research]);
});
afterAll(() => t.close());

const body = (thesis: string) => ({
  schemaVersion: 1,
  versions: [
    {
      id: randomUUID(),
      parentVersionId: null,
      savedAt: "2026-03-01T10:00:00.000Z",
      thesis,
      invalidation: "",
    },
  ],
  questions: [],
});
const digestOf = (authored: unknown) => createHash("sha256").update(JSON.stringify(authored)).digest("hex");
const commitPath = (space: string, symbol = "MSFT") =>
  `/research/spaces/${space}/assets/STOCK/${symbol}/commit`;

async function newSpace(token: string, label = "Ideas"): Promise<string> {
  const created = await t.call("/research/spaces", { method: "POST", body: { label }, token });
  expect(created.status).toBe(201);
  return (created.json as { id: string }).id;
}

describe("research spaces stand-in", () => {
  it("issues access tokens whose middle part names the account", async () => {
    const token = await t.signUp("token-shape@example.com");
    const parts = token.split(".");
    expect(parts).toHaveLength(3);
    const payload = JSON.parse(Buffer.from(parts[1]!, "base64url").toString("utf8"));
    const me = (await t.call("/auth/me", { token })).json as { id: string };
    expect(payload).toEqual({ sub: me.id, email: "token-shape@example.com" });
  });

  it("refuses every route without a signed-in user", async () => {
    for (const [path, method] of [
      ["/research/spaces", "GET"],
      ["/research/spaces", "POST"],
      [`/research/spaces/${DEMO_SPACE_ID}/assets/STOCK/AAPL`, "GET"],
      [commitPath(DEMO_SPACE_ID), "POST"],
    ] as const) {
      expect((await t.call(path, { method, body: {} })).status, `${method} ${path}`).toBe(401);
    }
  });

  it("seeds the demo account with one space holding AAPL at revision 2 and a matching digest", async () => {
    const token = await t.signInDemo();
    const list = (await t.call("/research/spaces", { token })).json as { items: { id: string }[] };
    expect(list.items.map((s) => s.id)).toEqual([DEMO_SPACE_ID]);
    const doc = (await t.call(`/research/spaces/${DEMO_SPACE_ID}/assets/STOCK/AAPL`, { token })).json as {
      revision: number;
      authored: unknown;
      payloadDigest: string;
    };
    expect(doc.revision).toBe(2);
    expect(doc.payloadDigest).toBe(digestOf(doc.authored));
    expect((await t.call(`/research/spaces/${DEMO_SPACE_ID}/assets/STOCK/MSFT`, { token })).status).toBe(404);
  });

  it("pages 50 spaces at a time and refuses the 11th space", async () => {
    const token = await t.signUp("limits@example.com");
    for (let i = 0; i < 10; i++) await newSpace(token, `Space ${i}`);
    const eleventh = await t.call("/research/spaces", { method: "POST", body: { label: "one more" }, token });
    expect(eleventh).toEqual({
      status: 403,
      json: { message: "Research space limit of 10 reached", statusCode: 403 },
    });
    const page = (await t.call("/research/spaces", { token })).json as { items: unknown[]; nextCursor: null };
    expect(page.items).toHaveLength(10);
    expect(page.nextCursor).toBeNull();
    for (const label of ["", "   ", "x".repeat(121)]) {
      const refused = await t.call("/research/spaces", { method: "POST", body: { label }, token });
      expect(refused.status, JSON.stringify(label)).toBe(400);
    }
  });

  it("commits once per command, refuses a stale revision, replays the first receipt and survives a restart", async () => {
    const token = await t.signUp("commits@example.com");
    const space = await newSpace(token);
    const authored = body("First thesis");
    const request = { expectedRevision: 0, commandId: randomUUID(), authored };
    const first = await t.call(commitPath(space), { method: "POST", body: request, token });
    expect(first.status).toBe(200);
    const receipt = first.json as { documentId: string; committedRevision: number; payloadDigest: string };
    expect(receipt).toMatchObject({
      committedRevision: 1,
      payloadDigest: digestOf(authored),
      replayed: false,
    });

    const again = await t.call(commitPath(space), { method: "POST", body: request, token });
    expect(again.json).toEqual({ ...receipt, replayed: true });

    const stale = { expectedRevision: 0, commandId: randomUUID(), authored: body("Other") };
    expect((await t.call(commitPath(space), { method: "POST", body: stale, token })).status).toBe(409);

    await t.restart();
    const doc = (await t.call(`/research/spaces/${space}/assets/STOCK/MSFT`, { token })).json as {
      revision: number;
      authored: unknown;
    };
    expect(doc).toMatchObject({ revision: 1, authored });
  });

  it.each([
    ["an extra key", { expectedRevision: 0, commandId: randomUUID(), authored: body("x"), more: 1 }],
    ["a command id that is not a UUID", { expectedRevision: 0, commandId: "abc", authored: body("x") }],
    ["a negative revision", { expectedRevision: -1, commandId: randomUUID(), authored: body("x") }],
    ["an empty thesis", { expectedRevision: 0, commandId: randomUUID(), authored: body("") }],
  ])("answers 400 to a commit with %s", async (_name, request) => {
    const token = await t.signInDemo();
    expect((await t.call(commitPath(DEMO_SPACE_ID), { method: "POST", body: request, token })).status).toBe(
      400,
    );
  });

  it("refuses the 26th document of a space", async () => {
    const token = await t.signUp("documents@example.com");
    const space = await newSpace(token);
    const commit = (symbol: string) =>
      t.call(commitPath(space, symbol), {
        method: "POST",
        body: { expectedRevision: 0, commandId: randomUUID(), authored: body(symbol) },
        token,
      });
    for (let i = 0; i < 25; i++) expect((await commit(`S${i}`)).status).toBe(200);
    expect((await commit("LAST")).json).toEqual({
      message: "Research document limit of 25 per space reached",
      statusCode: 403,
    });
  });

  it("applies a commit and then cuts the connection when told to", async () => {
    const token = await t.signUp("cut@example.com");
    const space = await newSpace(token);
    t.standin.script({ method: "POST", path: commitPath(space), fault: "reset-after-apply", times: 1 });
    const request = { expectedRevision: 0, commandId: randomUUID(), authored: body("Cut") };
    await expect(t.call(commitPath(space), { method: "POST", body: request, token })).rejects.toThrow();
    const doc = await t.call(`/research/spaces/${space}/assets/STOCK/MSFT`, { token });
    expect(doc.json).toMatchObject({ revision: 1 });
    const replay = await t.call(commitPath(space), { method: "POST", body: request, token });
    expect(replay.json).toMatchObject({ committedRevision: 1, replayed: true });
  });

  it("keeps one user's spaces from another", async () => {
    const token = await t.signUp("other@example.com");
    expect(((await t.call("/research/spaces", { token })).json as { items: unknown[] }).items).toEqual([]);
    expect((await t.call(`/research/spaces/${DEMO_SPACE_ID}/assets/STOCK/AAPL`, { token })).status).toBe(404);
  });
});
