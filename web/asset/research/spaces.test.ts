// Research spaces: every check of lists, documents, receipts and frozen requests; the digest; the
// link record; the account session test; the scope check; a retried commit sent byte for byte again.
import { createHash } from "node:crypto";
import { HttpResponse, http } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { configureApiAuth } from "../../session/api/authHooks";
import { ApiClient, JsonText } from "../../session/api/client";
import { ApiError } from "../../session/api/errors";
import { RequestLimiter } from "../../session/api/limiter";
import { resetApiStateForTests } from "../../session/api/testing";
import { TransportResolver } from "../../session/api/transport";
import type { AuthoredResearch } from "./researchFormat";
import type { ResearchScope } from "./scope";
import {
  advanceResearchGeneration,
  captureScopeCheck,
  createResearchSpacesApi,
  freezeCommitRequest,
  hasAccountSession,
  parseCommitReceipt,
  parseRemoteDocument,
  parseSpacesPage,
  readResearchLink,
  researchDigest,
  researchLimitOf,
  researchLinkKey,
  writeResearchLink,
} from "./spaces";
import { MemoryStorage } from "./store";

const USER = "3f2c1b4a-5d6e-4f70-8a9b-0c1d2e3f4a5b";
const SPACE = "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d";
const DOC = "1b2c3d4e-5f60-4718-89ab-cdef01234567";
const V1 = "aaaaaaaa-0000-4000-8000-000000000001";
const Q1 = "aaaaaaaa-0000-4000-8000-000000000002";
const AT = "2026-03-01T10:00:00.000Z";
const scope: ResearchScope = { userId: USER, workspaceId: "ws-1", assetType: "STOCK", symbol: "AAPL" };

const authored = (): AuthoredResearch => ({
  schemaVersion: 1,
  versions: [{ id: V1, parentVersionId: null, savedAt: AT, thesis: "Margins expand", invalidation: "" }],
  questions: [{ id: Q1, text: "Buybacks?", status: "open", savedAt: AT, updatedAt: AT }],
});
const nodeDigest = (value: AuthoredResearch) =>
  createHash("sha256").update(JSON.stringify(value), "utf8").digest("hex");
const space = (id = SPACE) => ({ id, label: "Ideas", createdAt: AT, updatedAt: AT });
const documentAnswer = (over: Record<string, unknown> = {}) => ({
  documentId: DOC,
  spaceId: SPACE,
  assetType: "STOCK",
  symbol: "AAPL",
  revision: 2,
  authored: authored(),
  payloadDigest: nodeDigest(authored()),
  committedAt: AT,
  ...over,
});
const asked = { spaceId: SPACE, assetType: "STOCK", symbol: "AAPL" };

describe("research digest", () => {
  it("is the SHA-256 of the compact JSON text, in lower case", async () => {
    const body = authored();
    body.versions[0]!.thesis = "Ünïcode — thesis ✓";
    expect(await researchDigest(body)).toBe(nodeDigest(body));
  });
});

describe("answers out of format are refused", () => {
  const ids = (n: number) =>
    Array.from({ length: n }, (_, i) => space(`00000000-0000-4000-8000-${String(i).padStart(12, "0")}`));
  it.each([
    ["51 items", { items: ids(51), nextCursor: null }],
    ["a duplicated id", { items: [space(), space()], nextCursor: null }],
    ["a cursor other than the last id", { items: ids(2), nextCursor: ids(2)[0]!.id }],
    ["a cursor with no items", { items: [], nextCursor: SPACE }],
    ["an extra key", { items: [], nextCursor: null, total: 0 }],
    ["a space with an extra key", { items: [{ ...space(), owner: "x" }], nextCursor: null }],
    ["a blank label", { items: [{ ...space(), label: "   " }], nextCursor: null }],
    ["a label with a NUL", { items: [{ ...space(), label: "a\u0000b" }], nextCursor: null }],
    [
      "a time without milliseconds",
      { items: [{ ...space(), createdAt: "2026-03-01T10:00:00Z" }], nextCursor: null },
    ],
    [
      "an impossible date",
      { items: [{ ...space(), updatedAt: "2026-02-30T10:00:00.000Z" }], nextCursor: null },
    ],
  ])("a list with %s", (_name, answer) => {
    expect(() => parseSpacesPage(answer)).toThrow("format");
  });

  it("a list of 50 with the last id as cursor passes", () => {
    const items = ids(50);
    expect(parseSpacesPage({ items, nextCursor: items[49]!.id }).items).toHaveLength(50);
  });

  const withVersion = (over: Record<string, unknown>) => ({
    ...authored(),
    versions: [{ ...authored().versions[0], ...over }],
  });
  it.each([
    ["an upper-case digest", documentAnswer({ payloadDigest: nodeDigest(authored()).toUpperCase() })],
    ["a digest of other content", documentAnswer({ payloadDigest: "0".repeat(64) })],
    ["another space", documentAnswer({ spaceId: "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6e" })],
    ["another symbol", documentAnswer({ symbol: "MSFT" })],
    ["revision 0", documentAnswer({ revision: 0 })],
    ["an extra key", documentAnswer({ etag: "x" })],
    ["a body with an extra key", documentAnswer({ authored: { ...authored(), note: 1 } })],
    [
      "a thesis of 16,385 characters",
      documentAnswer({ authored: withVersion({ thesis: "x".repeat(16_385) }) }),
    ],
    ["a thesis with a NUL", documentAnswer({ authored: withVersion({ thesis: "a\u0000" }) })],
    ["a version id that is not a UUID", documentAnswer({ authored: withVersion({ id: "v1" }) })],
    ["an unknown parent", documentAnswer({ authored: withVersion({ parentVersionId: DOC }) })],
  ])("a document with %s", async (_name, answer) => {
    await expect(parseRemoteDocument(answer, asked)).rejects.toThrow("format");
  });

  it("a document as sent passes with its body rebuilt in key order", async () => {
    const shuffled = { questions: authored().questions, versions: authored().versions, schemaVersion: 1 };
    const doc = await parseRemoteDocument(documentAnswer({ authored: shuffled }), asked);
    expect(JSON.stringify(doc.authored)).toBe(JSON.stringify(authored()));
  });

  const expected = { revision: 2, documentId: DOC, digest: "a".repeat(64) };
  const receipt = (over: Record<string, unknown> = {}) => ({
    documentId: DOC,
    committedRevision: 3,
    payloadDigest: "a".repeat(64),
    replayed: false,
    ...over,
  });
  it.each([
    ["expected + 2", receipt({ committedRevision: 4 })],
    ["the expected revision itself", receipt({ committedRevision: 2 })],
    ["another digest", receipt({ payloadDigest: "b".repeat(64) })],
    ["another document", receipt({ documentId: SPACE })],
    ["replayed not a boolean", receipt({ replayed: "no" })],
    ["a missing key", { documentId: DOC, committedRevision: 3, payloadDigest: "a".repeat(64) }],
  ])("a receipt with %s", (_name, answer) => {
    expect(() => parseCommitReceipt(answer, expected)).toThrow("format");
  });

  it("a receipt for a new document takes its id", () => {
    expect(parseCommitReceipt(receipt(), { ...expected, documentId: null }).committedRevision).toBe(3);
  });
});

describe("limit messages", () => {
  it.each([
    [
      new ApiError(403, "/research/spaces", "POST", "Research space limit of 10 reached"),
      { kind: "spaces", n: 10 },
    ],
    [
      new ApiError(403, "/x", "POST", "Research document limit of 25 per space reached"),
      { kind: "documents", n: 25 },
    ],
    [new ApiError(403, "/x", "POST", "Forbidden"), null],
    [new ApiError(409, "/x", "POST", "Research space limit of 10 reached"), null],
    [new Error("Research space limit of 10 reached"), null],
  ])("%s", (error, limit) => {
    expect(researchLimitOf(error)).toEqual(limit);
  });
});

describe("the link record", () => {
  it("round-trips with a fresh generation on every write, per account and workspace", () => {
    const storage = new MemoryStorage();
    expect(readResearchLink(storage, scope)).toEqual({ raw: null, space: null });
    const first = writeResearchLink(storage, scope, space());
    const second = writeResearchLink(storage, scope, space());
    expect(first.raw).not.toBe(second.raw);
    expect(readResearchLink(storage, scope)).toEqual({ raw: second.raw, space: space() });
    expect(readResearchLink(storage, { ...scope, workspaceId: null }).space).toBeNull();
    expect(storage.getItem(researchLinkKey(USER, "ws-1"))).toBe(second.raw);
  });

  it.each([
    ["not JSON", "{"],
    [
      "an extra key",
      JSON.stringify({ schema: "zuvo-research-link", version: 1, generation: DOC, space: null, x: 1 }),
    ],
    ["another schema", JSON.stringify({ schema: "other", version: 1, generation: DOC, space: null })],
    [
      "a generation that is not a UUID",
      JSON.stringify({ schema: "zuvo-research-link", version: 1, generation: "g", space: null }),
    ],
    [
      "a malformed space",
      JSON.stringify({ schema: "zuvo-research-link", version: 1, generation: DOC, space: { id: "x" } }),
    ],
  ])("refuses a record with %s", (_name, raw) => {
    const storage = new MemoryStorage();
    storage.setItem(researchLinkKey(USER, "ws-1"), raw);
    expect(() => readResearchLink(storage, scope)).toThrow("format");
  });

  it("needs a user, and a write that does not read back is a storage failure", () => {
    expect(() => readResearchLink(new MemoryStorage(), { ...scope, userId: null })).toThrow("identity");
    const dropping = new MemoryStorage();
    dropping.setItem = () => {};
    expect(() => writeResearchLink(dropping, scope, null)).toThrow("storage");
  });
});

const b64 = (value: unknown) => Buffer.from(JSON.stringify(value)).toString("base64url");
const token = (payload: unknown) => `${b64({ alg: "none" })}.${b64(payload)}.sig`;
const user = { id: USER, role: "USER", email: "ann@example.com" };
const goodToken = token({ sub: USER, email: "ann@example.com" });

describe("hasAccountSession", () => {
  it.each([
    ["a registered account with its own token", { user, accessToken: goodToken }, true],
    ["no user", { user: null, accessToken: goodToken }, false],
    ["another user than the scope's", { user: { ...user, id: DOC }, accessToken: goodToken }, false],
    [
      "a user id that is not a UUID",
      { user: { ...user, id: "u1" }, accessToken: token({ sub: "u1", email: user.email }) },
      false,
    ],
    ["a guest", { user: { ...user, role: "GUEST" }, accessToken: goodToken }, false],
    ["no e-mail", { user: { ...user, email: "" }, accessToken: token({ sub: USER, email: "" }) }, false],
    ["no token", { user, accessToken: null }, false],
    ["a token of another subject", { user, accessToken: token({ sub: DOC, email: user.email }) }, false],
    [
      "a token of another e-mail",
      { user, accessToken: token({ sub: USER, email: "bob@example.com" }) },
      false,
    ],
    ["a scope claim", { user, accessToken: token({ sub: USER, email: user.email, scope: "sync" }) }, false],
    ["a type claim", { user, accessToken: token({ sub: USER, email: user.email, type: "guest" }) }, false],
    ["an app claim", { user, accessToken: token({ sub: USER, email: user.email, app: "x" }) }, false],
    ["a two-part token", { user, accessToken: `${b64({})}.${b64({ sub: USER, email: user.email })}` }, false],
    ["a payload that is not base64url JSON", { user, accessToken: "a.%%%.c" }, false],
    ["a payload that is a list", { user, accessToken: token([USER]) }, false],
  ])("%s", (_name, session, expected) => {
    expect(hasAccountSession(session, scope)).toBe(expected);
  });
});

describe("the scope check", () => {
  const setup = () => {
    const now = {
      mounted: true,
      session: { user, accessToken: goodToken } as Parameters<typeof hasAccountSession>[0],
      workspace: "ws-1" as string | null,
      link: "raw-1" as string | null,
      sessionChanged: false,
    };
    const check = captureScopeCheck(
      {
        captureSession: () => () => {
          if (now.sessionChanged) throw new DOMException("Authentication session changed", "AbortError");
        },
        isMounted: () => now.mounted,
        session: () => now.session,
        activeWorkspaceId: () => now.workspace,
        linkRaw: () => now.link,
      },
      scope,
      "raw-1",
    );
    return { now, check };
  };

  it.each<[string, Record<string, unknown>, string]>([
    ["the dialog is gone", { mounted: false }, "Research scope changed"],
    ["another workspace", { workspace: "ws-2" }, "Research scope changed"],
    [
      "a guest",
      { session: { user: { ...user, role: "GUEST" }, accessToken: goodToken } },
      "Research scope changed",
    ],
    ["another link", { link: "raw-2" }, "Research destination changed"],
    ["another API session", { sessionChanged: true }, "Authentication session changed"],
  ])("aborts when %s", (_name, change, message) => {
    const { now, check } = setup();
    expect(check).not.toThrow();
    Object.assign(now, change);
    expect(check).toThrow(message);
  });

  it("aborts once the research generation moved on", () => {
    const { check } = setup();
    advanceResearchGeneration();
    expect(check).toThrow("Research scope changed");
  });
});

describe("requests through the API client", () => {
  const server = setupServer();
  const bodies: string[] = [];
  let client: ApiClient;
  beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
  afterAll(() => server.close());
  beforeEach(() => {
    resetApiStateForTests();
    bodies.length = 0;
    configureApiAuth({
      getAccessToken: () => "access",
      getRefreshToken: () => "refresh",
      onTokenRefreshed: async () => {},
      onAuthFailed: () => {},
    });
    client = new ApiClient("https://api.test", {
      limiter: new RequestLimiter(8),
      transport: new TransportResolver(() => false),
    });
  });
  afterEach(() => server.resetHandlers());
  const api = () => createResearchSpacesApi(client, (text) => new JsonText(text));
  const commitUrl = `https://api.test/research/spaces/${SPACE}/assets/STOCK/AAPL/commit`;

  it("a retried commit sends the same bytes and command id, and the replayed receipt confirms it", async () => {
    const body = authored();
    const digest = nodeDigest(body);
    let calls = 0;
    server.use(
      http.post(commitUrl, async ({ request }) => {
        bodies.push(await request.text());
        calls += 1;
        if (calls === 1) return HttpResponse.error();
        return HttpResponse.json({
          documentId: DOC,
          committedRevision: 3,
          payloadDigest: digest,
          replayed: true,
        });
      }),
    );
    const frozen = freezeCommitRequest({
      expectedRevision: 2,
      commandId: Q1.replace("a", "b"),
      authored: body,
    });
    let localChecks = 0;
    const send = () =>
      api().commit(
        SPACE,
        scope,
        frozen,
        DOC,
        () => {},
        () => {
          localChecks += 1;
        },
      );
    await expect(send()).rejects.toThrow();
    const receipt = await send();
    expect(receipt).toEqual({ documentId: DOC, committedRevision: 3, payloadDigest: digest, replayed: true });
    expect(bodies).toEqual([frozen, frozen]);
    expect(localChecks).toBe(2);
  });

  it("a local check that fails sends nothing", async () => {
    server.use(
      http.post(commitUrl, async ({ request }) => {
        bodies.push(await request.text());
        return HttpResponse.json({});
      }),
    );
    const frozen = freezeCommitRequest({ expectedRevision: 0, commandId: DOC, authored: authored() });
    await expect(
      api().commit(
        SPACE,
        scope,
        frozen,
        null,
        () => {},
        () => {
          throw new Error("changed");
        },
      ),
    ).rejects.toThrow("changed");
    expect(bodies).toEqual([]);
  });

  it("a frozen request out of format, or too large, is refused before anything is sent", async () => {
    const frozen = (value: unknown) => JSON.stringify(value);
    for (const text of [
      frozen({ expectedRevision: 0, commandId: DOC, authored: authored(), extra: 1 }),
      frozen({ expectedRevision: 2_147_483_647, commandId: DOC, authored: authored() }),
      frozen({ expectedRevision: 0, commandId: "c1", authored: authored() }),
      `${frozen({ expectedRevision: 0, commandId: DOC, authored: authored() })}${" ".repeat(1_048_576)}`,
    ]) {
      await expect(
        api().commit(
          SPACE,
          scope,
          text,
          null,
          () => {},
          () => {},
        ),
      ).rejects.toThrow("format");
    }
  });

  it("a 404 document read is no document; other failures pass unchanged", async () => {
    const url = `https://api.test/research/spaces/${SPACE}/assets/STOCK/AAPL`;
    server.use(http.get(url, () => HttpResponse.json({ message: "Not Found" }, { status: 404 })));
    expect(await api().get(SPACE, scope, () => {})).toBeNull();
    server.use(http.get(url, () => HttpResponse.json({ message: "boom" }, { status: 500 })));
    await expect(api().get(SPACE, scope, () => {})).rejects.toMatchObject({ status: 500 });
    await expect(api().get("not-a-uuid", scope, () => {})).rejects.toThrow("format");
  });

  it("lists with a cursor and creates with the trimmed label", async () => {
    server.use(
      http.get("https://api.test/research/spaces", ({ request }) => {
        bodies.push(new URL(request.url).search);
        return HttpResponse.json({ items: [space()], nextCursor: null });
      }),
      http.post("https://api.test/research/spaces", async ({ request }) => {
        bodies.push(await request.text());
        return HttpResponse.json(space(), { status: 201 });
      }),
    );
    expect((await api().list(() => {}, DOC)).items).toEqual([space()]);
    expect(await api().create("  Ideas  ", () => {})).toEqual(space());
    expect(bodies).toEqual([`?cursor=${DOC}`, JSON.stringify({ label: "Ideas" })]);
    await expect(api().create("   ", () => {})).rejects.toThrow("format");
  });
});
