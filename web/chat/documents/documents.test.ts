import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { type ChatStoreHandle, createChatStore } from "../store";
import { testDeps } from "../testing";
import type { PendingAttachment } from "../types";
import type { DocumentDeps } from "./actions";
import { createDocumentsApi, type DocumentsApi, type DocumentsTransport } from "./api";
import {
  type ChatAttachment,
  FILE_TOO_LARGE,
  MAX_ATTACHMENT_BYTES,
  METADATA_UNAVAILABLE,
  parseAttachment,
  UNSUPPORTED_FILE,
  validateAttachmentFile,
} from "./records";

const NOW = Date.parse("2026-03-02T10:00:00.000Z");

const record = (over: Partial<ChatAttachment> = {}): ChatAttachment => ({
  id: "att-1",
  filename: "10-K.pdf",
  mimeType: "application/pdf",
  sizeBytes: 1000,
  status: "READY",
  pageCount: 12,
  errorMessage: null,
  createdAt: "2026-03-02T09:00:00.000Z",
  expiresAt: "2026-03-03T09:00:00.000Z",
  ...over,
});

describe("document records", () => {
  it("keeps only the nine fields of a valid record", () => {
    expect(parseAttachment({ ...record(), url: "https://x", extra: 1 })).toEqual(record());
  });

  it.each<[string, Record<string, unknown>, string?]>([
    ["id with surrounding space", { id: " att-1" }],
    ["empty id", { id: "" }],
    ["another id than asked", { id: "att-2" }, "att-1"],
    ["blank file name", { filename: "  " }],
    ["a type outside the list", { mimeType: "image/gif" }],
    ["a fractional size", { sizeBytes: 1.5 }],
    ["a negative size", { sizeBytes: -1 }],
    ["an unsafe size", { sizeBytes: 2 ** 53 }],
    ["an unknown status", { status: "DONE" }],
    ["a negative page count", { pageCount: -2 }],
    ["an error that is not text", { errorMessage: 5 }],
    ["a time without milliseconds", { expiresAt: "2026-03-03T09:00:00Z" }],
    ["a time with an offset", { createdAt: "2026-03-02T10:00:00.000+01:00" }],
    ["a time that is no date", { createdAt: "soon" }],
  ])("refuses %s", (_, change, expected) => {
    expect(() => parseAttachment({ ...record(), ...change }, expected)).toThrow(METADATA_UNAVAILABLE);
  });

  it.each([null, [], "att", 7])("refuses %j", (value) => {
    expect(() => parseAttachment(value)).toThrow(METADATA_UNAVAILABLE);
  });

  it.each([
    ["application/pdf", MAX_ATTACHMENT_BYTES, null],
    ["application/pdf", 21 * 1024 * 1024, FILE_TOO_LARGE],
    ["image/gif", 10, UNSUPPORTED_FILE],
    ["", 10, UNSUPPORTED_FILE],
    ["image/avif", 10, null],
  ])("a %s file of %i bytes: %s", (type, size, message) => {
    expect(validateAttachmentFile({ type, size })).toBe(message);
  });
});

describe("document endpoints", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(NOW);
  });
  afterEach(() => vi.useRealTimers());

  function transport(answers: (now: number) => unknown) {
    const reads: number[] = [];
    const t: DocumentsTransport & { reads: number[] } = {
      reads,
      get: async (path, options) => {
        expect(options.noStore).toBe(true);
        reads.push(Date.now() - NOW);
        if (path.startsWith("/attachments?")) return answers(Date.now());
        return answers(Date.now());
      },
      upload: async () => record(),
      delete: async () => undefined,
    };
    return t;
  }

  it("polls at once, then after 1, 2, 3, 4, 5 and 5 s, and gives up after 90 s", async () => {
    const t = transport(() => record({ status: "PROCESSING" }));
    const api = createDocumentsApi(t);
    const done = api.waitForAttachmentReady("att-1").catch((e: Error) => e.message);
    await vi.advanceTimersByTimeAsync(100_000);
    expect(await done).toBe("Document is taking too long to process. Try again later.");
    expect(t.reads.slice(0, 8)).toEqual([0, 1000, 3000, 6000, 10_000, 15_000, 20_000, 25_000]);
    expect(t.reads.at(-1)).toBeLessThan(90_000);
  });

  it("returns the record once it is no longer processing, and stops on an aborted signal", async () => {
    const t = transport((now) => record({ status: now - NOW >= 3000 ? "FAILED" : "PROCESSING" }));
    const api = createDocumentsApi(t);
    const done = api.waitForAttachmentReady("att-1");
    await vi.advanceTimersByTimeAsync(3000);
    expect((await done).status).toBe("FAILED");
    const controller = new AbortController();
    controller.abort();
    await expect(api.waitForAttachmentReady("att-1", { signal: controller.signal })).rejects.toThrow(
      "Polling aborted",
    );
  });

  it("refuses a list that is not a list or holds one bad record", async () => {
    await expect(createDocumentsApi(transport(() => ({ items: [] }))).listAttachments()).rejects.toThrow(
      METADATA_UNAVAILABLE,
    );
    await expect(
      createDocumentsApi(transport(() => [record(), { ...record(), status: "?" }])).listAttachments(),
    ).rejects.toThrow(METADATA_UNAVAILABLE);
  });

  it("validates a file before uploading it and sends the form fields", async () => {
    const forms: FormData[] = [];
    const api = createDocumentsApi({
      ...transport(() => null),
      upload: async (_path, form) => {
        forms.push(form);
        return record();
      },
    });
    await expect(
      api.uploadAttachment({ file: new File(["x"], "a.gif", { type: "image/gif" }) }),
    ).rejects.toThrow(UNSUPPORTED_FILE);
    await api.uploadAttachment({
      file: new File(["%PDF"], "a.pdf", { type: "application/pdf" }),
      conversationId: "c1",
    });
    expect(forms).toHaveLength(1);
    expect([
      forms[0]!.get("platform"),
      forms[0]!.get("conversationId"),
      (forms[0]!.get("file") as File).name,
    ]).toEqual(["zuvo", "c1", "a.pdf"]);
  });
});

// ---------------------------------------------------------------------------------------------
// The store's document work

interface Deferred<T> {
  promise: Promise<T>;
  resolve: (v: T) => void;
  reject: (e: unknown) => void;
}
function deferred<T>(): Deferred<T> {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function fakeApi() {
  const calls: string[] = [];
  const uploads = new Map<string, Deferred<ChatAttachment>>();
  const waits = new Map<string, Deferred<ChatAttachment>>();
  const records = new Map<string, ChatAttachment>();
  let list: Deferred<ChatAttachment[]> | null = null;
  const api: DocumentsApi = {
    uploadAttachment: ({ file }) => {
      calls.push(`upload ${file.name}`);
      const d = deferred<ChatAttachment>();
      uploads.set(file.name, d);
      return d.promise;
    },
    fetchAttachment: async (id, assertScope) => {
      calls.push(`fetch ${id}`);
      assertScope?.();
      const found = records.get(id);
      if (!found) throw new Error("Not found");
      await Promise.resolve();
      assertScope?.();
      return found;
    },
    listAttachments: (limit, assertScope) => {
      calls.push(`list ${limit}`);
      list = deferred();
      return list.promise.then((rows) => {
        assertScope?.();
        return rows;
      });
    },
    deleteAttachment: async (id) => {
      calls.push(`delete ${id}`);
    },
    waitForAttachmentReady: (id) => {
      calls.push(`wait ${id}`);
      const d = deferred<ChatAttachment>();
      waits.set(id, d);
      return d.promise;
    },
  };
  return { api, calls, uploads, waits, records, list: () => list! };
}

const settle = async () => {
  for (let i = 0; i < 10; i++) await Promise.resolve();
};

let handle: ChatStoreHandle | null = null;

function setup(options: { role?: string; userId?: string | null; ownerBound?: boolean } = {}) {
  const fake = fakeApi();
  const identity = {
    user: options.userId === null ? null : { id: options.userId ?? "u1", role: options.role ?? "USER" },
    workspace: "w1" as string | null,
  };
  const listeners = new Set<() => void>();
  let seed = 0;
  const documents: DocumentDeps = {
    api: fake.api,
    user: () => identity.user,
    workspaceId: () => identity.workspace,
    subscribe: (l) => {
      listeners.add(l);
      return () => listeners.delete(l);
    },
    random: () => {
      seed = (seed + 0.1373) % 1;
      return seed;
    },
  };
  const t = testDeps({ documents, ownerBound: options.ownerBound ?? false, now: () => Date.now() });
  handle = createChatStore(t.deps);
  const store = handle.useChatStore;
  const state = () => store.getState();
  const change = (patch: Partial<typeof identity>) => {
    Object.assign(identity, patch);
    for (const l of listeners) l();
  };
  return { ...t, ...fake, store, state, tab: () => state().activeTab(), change };
}

const pdf = (name: string) => new File(["%PDF"], name, { type: "application/pdf" });
const upload = (over: Partial<ChatAttachment> = {}): PendingAttachment => ({
  ...record(over),
  origin: "upload",
});

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
});
afterEach(() => {
  handle?.dispose();
  handle = null;
  vi.useRealTimers();
});

describe("uploads", () => {
  it("adds placeholders at once and lets each answer touch only its own entry", async () => {
    const env = setup();
    env.state().attachFiles([pdf("a.pdf"), pdf("b.pdf")]);
    const ids = env.tab().pendingAttachments.map((d) => d.id);
    expect(ids).toHaveLength(2);
    expect(ids.every((id) => /^tmp_[0-9a-z]{8}$/.test(id))).toBe(true);
    expect(env.tab().pendingAttachments[0]).toMatchObject({
      status: "PROCESSING",
      expiresAt: "2026-04-01T10:00:00.000Z",
      origin: "upload",
    });
    expect(env.calls).toEqual(["upload a.pdf", "upload b.pdf"]);
    env.uploads.get("b.pdf")!.resolve(record({ id: "att-b", filename: "b.pdf", status: "PROCESSING" }));
    await settle();
    env.uploads.get("a.pdf")!.reject(new Error("Quota reached"));
    await settle();
    expect(env.tab().pendingAttachments.map((d) => [d.filename, d.status, d.errorMessage])).toEqual([
      ["a.pdf", "FAILED", "Quota reached"],
      ["b.pdf", "PROCESSING", null],
    ]);
    env.waits.get("att-b")!.resolve(record({ id: "att-b", filename: "b.pdf", pageCount: 3 }));
    await settle();
    expect(env.tab().pendingAttachments[1]).toMatchObject({ id: "att-b", status: "READY", pageCount: 3 });
  });

  it("never re-adds an entry removed meanwhile, nor one of a closed tab", async () => {
    const env = setup();
    env.state().attachFiles([pdf("a.pdf")]);
    const tmp = env.tab().pendingAttachments[0]!.id;
    env.state().removeAttachment(tmp);
    env.uploads.get("a.pdf")!.resolve(record({ id: "att-a" }));
    await settle();
    expect(env.tab().pendingAttachments).toEqual([]);
    // A placeholder never reached the service: nothing to delete.
    expect(env.calls).toEqual(["upload a.pdf"]);

    env.state().newTab();
    const second = env.tab().id;
    env.state().attachFiles([pdf("b.pdf")]);
    env.state().closeTab(second);
    env.uploads.get("b.pdf")!.resolve(record({ id: "att-b" }));
    await settle();
    expect(env.state().tabs.some((t) => t.id === second)).toBe(false);
    expect(env.state().tabs.flatMap((t) => t.pendingAttachments)).toEqual([]);
  });

  it("deletes an uploaded document on removal, but neither a placeholder nor a recent one", () => {
    const env = setup();
    const scope = env.state().currentDocumentScope(env.tab().id)!;
    env.store.setState({
      tabs: [
        {
          ...env.tab(),
          pendingAttachments: [
            upload({ id: "att-1" }),
            upload({ id: "tmp_abcdefgh" }),
            { ...record({ id: "att-r" }), origin: "recent", scope },
          ],
          documentError: "unavailable",
        },
      ],
    });
    for (const id of ["att-1", "tmp_abcdefgh", "att-r"]) env.state().removeAttachment(id);
    expect(env.calls).toEqual(["delete att-1"]);
    expect(env.tab()).toMatchObject({ pendingAttachments: [], documentError: null });
  });

  it("does nothing while the tab checks its documents", () => {
    const env = setup();
    env.store.setState({ tabs: [{ ...env.tab(), checkingDocuments: true, pendingAttachments: [upload()] }] });
    env.state().attachFiles([pdf("a.pdf")]);
    env.state().removeAttachment("att-1");
    expect(env.tab().pendingAttachments).toHaveLength(1);
    expect(env.calls).toEqual([]);
  });
});

describe("the document scope", () => {
  it.each([
    ["a guest", { role: "GUEST" }],
    ["nobody", { userId: null }],
    ["another chat owner (web)", { ownerBound: true }],
  ])("has none for %s, and the chooser says gate", (_, options) => {
    const env = setup(options);
    expect(env.state().currentDocumentScope(env.tab().id)).toBeNull();
    env.state().openRecentDocuments();
    expect(env.tab().documentError).toBe("gate");
    expect(env.calls).toEqual([]);
  });

  it.each([
    ["the user", { user: { id: "u2", role: "USER" } }, true],
    ["the role", { user: { id: "u1", role: "GUEST" } }, true],
    ["the workspace", { workspace: "w2" }, true],
    ["the active tab", null, false],
  ] as const)("a change of %s bumps the generation, with its effects", async (_, patch, dropsRecent) => {
    const env = setup();
    const first = env.tab().id;
    const scope = env.state().currentDocumentScope(first)!;
    env.state().sendMessage("read this");
    await settle();
    env.store.setState({
      tabs: env.state().tabs.map((t) => ({
        ...t,
        pendingAttachments: [
          upload({ id: "att-u" }),
          { ...record({ id: "att-r" }), origin: "recent", scope },
        ],
        recentDocuments: { kind: "loading", scope },
        checkingDocuments: true,
        documentError: "search",
      })),
    });
    if (patch) env.change(patch);
    else {
      env.state().newTab();
      env.state().switchTab(first);
    }
    expect(env.state().documentScopeHolds(scope)).toBe(false);
    const tab = env.state().tabs.find((t) => t.id === first)!;
    expect(tab.pendingAttachments.map((d) => d.id)).toEqual(dropsRecent ? ["att-u"] : ["att-u", "att-r"]);
    expect([tab.recentDocuments.kind, tab.checkingDocuments, tab.documentError]).toEqual([
      "closed",
      false,
      null,
    ]);
  });

  it("stops a stream that carries documents and keeps its text, leaving other streams alone", async () => {
    const env = setup();
    env.records.set("att-1", record());
    env.store.setState({
      tabs: [{ ...env.tab(), pendingAttachments: [upload()], draft: { kind: "ordinary", text: "q" } }],
    });
    env.state().submitDraft();
    await settle();
    const s = env.streams[0]!;
    expect(s.request.attachmentIds).toEqual(["att-1"]);
    s.event("text", "Page 3 says");
    await settle();
    env.state().newTab();
    env.state().sendMessage("plain question");
    await settle();
    env.change({ workspace: "w2" });
    expect(s.controller.signal.aborted).toBe(true);
    expect(env.streams[1]!.controller.signal.aborted).toBe(false);
    const first = env.state().tabs[0]!;
    expect([first.isStreaming, first.messages.at(-1)!.content, first.messages.at(-1)!.isStreaming]).toEqual([
      false,
      "Page 3 says",
      false,
    ]);
  });
});

describe("the recent documents chooser", () => {
  it("shows the rows, then adds a fresh usable record as recent", async () => {
    const env = setup();
    env.state().openRecentDocuments();
    expect(env.tab().recentDocuments.kind).toBe("loading");
    env.list().resolve([record({ id: "att-1" }), record({ id: "att-x", status: "PROCESSING" })]);
    await settle();
    expect(env.tab().recentDocuments).toMatchObject({ kind: "loaded", selecting: null, error: false });
    env.state().selectRecentDocument("att-x");
    expect(env.tab().recentDocuments).toMatchObject({ error: true });
    env.records.set("att-1", record({ id: "att-1" }));
    env.state().selectRecentDocument("att-1");
    expect(env.tab().recentDocuments).toMatchObject({ selecting: "att-1" });
    await settle();
    expect(env.tab().pendingAttachments).toMatchObject([{ id: "att-1", origin: "recent" }]);
    expect(env.tab().recentDocuments).toMatchObject({ selecting: null, error: false });
    env.state().selectRecentDocument("att-1");
    expect(env.calls.filter((c) => c === "fetch att-1")).toHaveLength(1);
  });

  it("drops a late list once the chooser was closed and reopened, or the scope changed", async () => {
    const env = setup();
    env.state().openRecentDocuments();
    const late = env.list();
    env.state().closeRecentDocuments();
    env.state().openRecentDocuments();
    const current = env.tab().recentDocuments;
    late.resolve([record()]);
    await settle();
    expect(env.tab().recentDocuments).toBe(current);

    env.change({ workspace: "w2" });
    env.state().openRecentDocuments();
    const failing = env.list();
    env.change({ workspace: "w3" });
    failing.reject(new Error("down"));
    await settle();
    expect(env.tab().recentDocuments.kind).toBe("closed");
  });

  it("shows the error state for a failed list while it still waits for it", async () => {
    const env = setup();
    env.state().openRecentDocuments();
    env.list().reject(new Error("down"));
    await settle();
    expect(env.tab().recentDocuments.kind).toBe("error");
  });
});

describe("checks before sending", () => {
  const pending = (env: ReturnType<typeof setup>, docs: PendingAttachment[], text = "What does it say?") =>
    env.store.setState({
      tabs: [{ ...env.tab(), pendingAttachments: docs, draft: { kind: "ordinary", text } }],
    });

  it.each<[string, (env: ReturnType<typeof setup>) => void, string | null]>([
    ["deep search on", (env) => env.state().setUseSearch(true), "search"],
    ["a guest", (env) => env.change({ user: { id: "u1", role: "GUEST" } }), "gate"],
    [
      "an expired document",
      (env) => pending(env, [upload({ expiresAt: "2026-03-02T09:59:59.000Z" })]),
      "unavailable",
    ],
    ["a failed document", (env) => pending(env, [upload({ status: "FAILED" })]), "unavailable"],
    [
      "a fresh record no longer ready",
      (env) => env.records.set("att-1", record({ status: "FAILED" })),
      "unavailable",
    ],
    ["a record that cannot be read", (env) => env.records.delete("att-1"), "unavailable"],
    ["a text too long for one message", (env) => pending(env, [upload()], "x".repeat(10_001)), "unavailable"],
    [
      "a recent document of another workspace",
      (env) => {
        const scope = env.state().currentDocumentScope(env.tab().id)!;
        pending(env, [{ ...record(), origin: "recent", scope: { ...scope, workspaceId: "w0" } }]);
      },
      "unavailable",
    ],
  ])("%s: nothing is sent, draft and documents stay", async (_, arrange, error) => {
    const env = setup();
    env.records.set("att-1", record());
    pending(env, [upload()]);
    arrange(env);
    const before = env.tab();
    expect(env.state().submitDraft()).toEqual({ ok: true });
    await settle();
    expect(env.streams).toHaveLength(0);
    expect(env.tab().documentError).toBe(error);
    expect(env.tab().checkingDocuments).toBe(false);
    expect(env.tab().draft).toBe(before.draft);
    expect(env.tab().pendingAttachments).toBe(before.pendingAttachments);
    expect(env.tab().messages).toEqual([]);
  });

  it("stops with a changed draft while a check runs, and refuses a send while a file is analysed", async () => {
    const env = setup();
    env.records.set("att-1", record());
    pending(env, [upload({ status: "PROCESSING" })]);
    expect(env.state().submitDraft()).toEqual({ ok: false, error: "not-ready" });

    pending(env, [upload()]);
    env.state().submitDraft();
    expect(env.tab().checkingDocuments).toBe(true);
    // The composer is locked while checking; a change made past it still stops the send.
    env.store.setState({ tabs: [{ ...env.tab(), draft: { kind: "ordinary", text: "other" } }] });
    await settle();
    expect(env.streams).toHaveLength(0);
    expect(env.tab().documentError).toBe("unavailable");
  });

  it("checks the tab's conversation, then sends the ready documents once", async () => {
    const env = setup();
    env.records.set("att-1", record());
    env.records.set(
      "att-2",
      record({ id: "att-2", filename: "chart.png", mimeType: "image/png", pageCount: null }),
    );
    env.conversations.conversations.push({ id: "conv-9", messages: [] });
    env.store.setState({ tabs: [{ ...env.tab(), conversationId: "conv-9" }] });
    pending(env, [upload(), upload(), upload({ id: "att-2", filename: "chart.png", mimeType: "image/png" })]);
    env.state().submitDraft();
    await settle();
    expect(env.calls).toEqual(["fetch att-1", "fetch att-2"]);
    const [s] = env.streams;
    expect(s!.request).toMatchObject({ conversationId: "conv-9", attachmentIds: ["att-1", "att-2"] });
    const tab = env.tab();
    expect(tab.messages[0]!.attachments).toEqual([
      { id: "att-1", filename: "10-K.pdf", pageCount: 12, mimeType: "application/pdf" },
      { id: "att-2", filename: "chart.png", pageCount: null, mimeType: "image/png" },
    ]);
    expect([tab.pendingAttachments, tab.draft.text, tab.checkingDocuments]).toEqual([[], "", false]);
  });

  it("ends the send when the conversation cannot be made under the scope, or is another one", async () => {
    const env = setup();
    env.records.set("att-1", record());
    env.conversations.create = async () => {
      throw new Error("down");
    };
    pending(env, [upload()]);
    env.state().submitDraft();
    await settle();
    expect(env.streams).toHaveLength(0);
    expect(env.tab().documentError).toBe("unavailable");
    expect(env.tab().draft.text).toBe("What does it say?");

    env.store.setState({ tabs: [{ ...env.tab(), conversationId: "conv-gone", documentError: null }] });
    env.state().submitDraft();
    await settle();
    expect(env.streams).toHaveLength(0);
    expect(env.tab().documentError).toBe("unavailable");
  });
});
