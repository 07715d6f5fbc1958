// The manual sync decisions over a real local research store in memory, a fake service and fake
// locks: held transfer lock, an unanswered send retried, conflicts, limits, pulls and links.
import { describe, expect, it, vi } from "vitest";
import { ApiError } from "../../session/api/errors";
import { createManualSync, type ManualSyncDeps, type TransferLocks } from "./manualSync";
import type { ResearchScope } from "./scope";
import {
  type CommitReceipt,
  parseFrozenRequest,
  type RemoteResearchDocument,
  type ResearchSpace,
  type ResearchSpacesApi,
  readResearchLink,
  researchDigest,
  writeResearchLink,
} from "./spaces";
import { applyResearchEdit, MemoryStorage, readAuthoredResearch } from "./store";

const USER = "3f2c1b4a-5d6e-4f70-8a9b-0c1d2e3f4a5b";
const AT = "2026-03-01T10:00:00.000Z";
const scope: ResearchScope = { userId: USER, workspaceId: null, assetType: "STOCK", symbol: "AAPL" };
const SPACE: ResearchSpace = {
  id: "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d",
  label: "Ideas",
  createdAt: AT,
  updatedAt: AT,
};
const DOC_ID = "1b2c3d4e-5f60-4718-89ab-cdef01234567";

function fakeLocks() {
  const held = new Set<string>();
  const locks = {
    held,
    request: vi.fn(
      async (
        name: string,
        options: { ifAvailable?: boolean },
        callback: (lock: unknown) => Promise<unknown>,
      ) => {
        if (held.has(name)) {
          if (options.ifAvailable) return callback(null);
          throw new Error("would wait");
        }
        held.add(name);
        try {
          return await callback({ name });
        } finally {
          held.delete(name);
        }
      },
    ),
  };
  return locks as typeof locks & TransferLocks;
}

/** A service holding one document per space, committing like the real one. */
function fakeService() {
  let remote: RemoteResearchDocument | null = null;
  const sent: string[] = [];
  const api: ResearchSpacesApi & { fail: ((frozen: string) => Error | null) | null } = {
    fail: null,
    list: vi.fn(async () => ({ items: [SPACE], nextCursor: null })),
    create: vi.fn(async (label: string) => ({
      ...SPACE,
      id: "7a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d",
      label: label.trim(),
    })),
    get: vi.fn(async () => remote),
    commit: vi.fn(async (_space, _scope, frozen, _documentId, _check, localCheck) => {
      localCheck();
      sent.push(frozen);
      const request = parseFrozenRequest(frozen);
      const failure = api.fail?.(frozen);
      if (failure) throw failure;
      const digest = await researchDigest(request.authored);
      remote = {
        documentId: DOC_ID,
        spaceId: SPACE.id,
        assetType: "STOCK",
        symbol: "AAPL",
        revision: request.expectedRevision + 1,
        authored: request.authored,
        payloadDigest: digest,
        committedAt: AT,
      };
      const receipt: CommitReceipt = {
        documentId: DOC_ID,
        committedRevision: remote.revision,
        payloadDigest: digest,
        replayed: false,
      };
      return receipt;
    }),
  };
  return {
    api,
    sent,
    remote: () => remote,
  };
}

async function setup(options: { linked?: boolean; locks?: boolean } = {}) {
  const storage = new MemoryStorage();
  const locks = fakeLocks();
  const edit = await applyResearchEdit(
    storage,
    locks,
    scope,
    {
      kind: "thesis",
      input: { thesis: "Margins expand", invalidation: "" },
      parent: null,
    },
    () => true,
    { now: () => Date.parse(AT), newId: () => "aaaaaaaa-0000-4000-8000-000000000001" },
  );
  expect(edit.ok).toBe(true);
  if (options.linked !== false) writeResearchLink(storage, scope, SPACE);
  const service = fakeService();
  const confirmed = vi.fn();
  const pulled = vi.fn();
  const download = vi.fn();
  let ids = 0;
  const deps: ManualSyncDeps = {
    scope,
    api: service.api,
    storage,
    locks: options.locks === false ? null : locks,
    scopeCheck: () => () => {},
    text: (key, params) => (params ? `${key}:${JSON.stringify(params)}` : key),
    onConfirmed: confirmed,
    onPulled: pulled,
    download,
    newId: () => `cccccccc-0000-4000-8000-${String(++ids).padStart(12, "0")}`,
    now: () => 1000,
  };
  const sync = createManualSync(deps);
  await sync.open();
  return { storage, locks, service, confirmed, pulled, download, sync, state: sync.store.getState };
}

const messageOf = (s: { message: { text: string } | null }) => s.message?.text;

describe("manual sync", () => {
  it("compares, sends and confirms the revision the service committed", async () => {
    const t = await setup();
    await t.sync.compare();
    expect(t.state().comparison?.remote).toBeNull();
    await t.sync.send();
    expect(messageOf(t.state())).toBe("confirmed 1. ephemeral");
    expect(t.confirmed).toHaveBeenCalledWith(expect.objectContaining({ kind: "push", revision: 1 }));
    expect(t.state().comparison).toBeNull();
    expect(t.state().pending).toBeNull();
    expect(parseFrozenRequest(t.service.sent[0]!).expectedRevision).toBe(0);
  });

  it("sends nothing while another window holds the transfer lock", async () => {
    const t = await setup();
    await t.sync.compare();
    t.locks.held.add(`transfer:zuvo:research-authored:v1:${USER}:none:STOCK:AAPL:`);
    await t.sync.send();
    expect(messageOf(t.state())).toBe("locks");
    expect(t.service.sent).toEqual([]);
  });

  it("without a lock manager nothing starts", async () => {
    const t = await setup({ locks: false });
    await t.sync.compare();
    await t.sync.send();
    expect(messageOf(t.state())).toBe("locks");
    expect(t.service.sent).toEqual([]);
  });

  it("an unanswered send keeps its request, and the retry repeats it exactly", async () => {
    const t = await setup();
    await t.sync.compare();
    t.service.api.fail = () => new TypeError("network");
    await t.sync.send();
    expect(messageOf(t.state())).toBe("unknown");
    expect(t.state().comparison).toBeNull();
    expect(t.state().pending).not.toBeNull();
    t.service.api.fail = null;
    await t.sync.retry();
    expect(t.service.sent).toHaveLength(2);
    expect(t.service.sent[1]).toBe(t.service.sent[0]);
    expect(messageOf(t.state())).toBe("confirmed 1. ephemeral");
    expect(t.state().pending).toBeNull();
  });

  it("a local change after comparing is a conflict and nothing is sent", async () => {
    const t = await setup();
    await t.sync.compare();
    await applyResearchEdit(t.storage, t.locks, scope, { kind: "add-question", text: "New?" }, () => true);
    await t.sync.send();
    expect(messageOf(t.state())).toBe("conflict");
    expect(t.service.sent).toEqual([]);
    expect(t.state().comparison).toBeNull();
  });

  it.each([
    ["a 409", new ApiError(409, "/c", "POST", "changed"), "conflict"],
    [
      "the document limit",
      new ApiError(403, "/c", "POST", "Research document limit of 25 per space reached"),
      'documentLimit:{"n":25}',
    ],
  ])("%s clears the comparison and the pending send", async (_name, error, text) => {
    const t = await setup();
    await t.sync.compare();
    t.service.api.fail = () => error;
    await t.sync.send();
    expect(messageOf(t.state())).toBe(text);
    expect(t.state().pending).toBeNull();
    expect(t.state().comparison).toBeNull();
  });

  it("pulls the remote body after keeping a copy, then reloads the section", async () => {
    const t = await setup();
    await t.sync.compare();
    await t.sync.send();
    await applyResearchEdit(
      t.storage,
      t.locks,
      scope,
      { kind: "add-question", text: "Local only?" },
      () => true,
    );
    await t.sync.compare();
    expect(t.state().comparison?.remote?.revision).toBe(1);
    await t.sync.pull();
    expect(messageOf(t.state())).toBe("pulled 1. ephemeral");
    expect(t.pulled).toHaveBeenCalledTimes(1);
    const local = readAuthoredResearch(t.storage, scope);
    expect(local.ok && local.questions).toEqual([]);
    expect(t.confirmed).toHaveBeenLastCalledWith(expect.objectContaining({ kind: "pull", revision: 1 }));
  });

  it("a pull into a scope changed since comparing writes nothing", async () => {
    const t = await setup();
    await t.sync.compare();
    await t.sync.send();
    await t.sync.compare();
    await applyResearchEdit(
      t.storage,
      t.locks,
      scope,
      { kind: "add-question", text: "Typed elsewhere" },
      () => true,
    );
    const before = JSON.stringify([...Array(t.storage.length).keys()].map((i) => t.storage.key(i)));
    await t.sync.pull();
    expect(messageOf(t.state())).toBe("conflict");
    expect(JSON.stringify([...Array(t.storage.length).keys()].map((i) => t.storage.key(i)))).toBe(before);
    expect(t.pulled).not.toHaveBeenCalled();
  });

  it("a failed creation disables creating; a limit only shows its message", async () => {
    const t = await setup();
    t.sync.setLabel("New one");
    vi.mocked(t.service.api.create).mockRejectedValueOnce(
      new ApiError(403, "/research/spaces", "POST", "Research space limit of 10 reached"),
    );
    await t.sync.create();
    expect(messageOf(t.state())).toBe('spaceLimit:{"n":10}');
    expect(t.state().createUnknown).toBe(false);
    vi.mocked(t.service.api.create).mockRejectedValueOnce(new TypeError("network"));
    await t.sync.create();
    expect(messageOf(t.state())).toBe("createUnknown");
    expect(t.state().createUnknown).toBe(true);
    await t.sync.create();
    expect(t.service.api.create).toHaveBeenCalledTimes(2);
  });

  it("a created space goes first and is selected; linking and disconnecting write the record", async () => {
    const t = await setup({ linked: false });
    t.sync.setLabel("  Fresh  ");
    await t.sync.create();
    expect(t.state().spaces.map((s) => s.label)).toEqual(["Fresh", "Ideas"]);
    await t.sync.linkSelected();
    expect(messageOf(t.state())).toBe("linkedNotice");
    expect(readResearchLink(t.storage, scope).space?.label).toBe("Fresh");
    await t.sync.disconnect();
    expect(messageOf(t.state())).toBe("unlinkedNotice");
    expect(readResearchLink(t.storage, scope).space).toBeNull();
  });

  it("an aborted operation shows the stale text; a list out of format the invalid text", async () => {
    const t = await setup();
    vi.mocked(t.service.api.list).mockRejectedValueOnce(
      new DOMException("Research scope changed", "AbortError"),
    );
    await t.sync.reloadSpaces();
    expect(messageOf(t.state())).toBe("stale");
    const { ResearchSyncError } = await import("./spaces");
    vi.mocked(t.service.api.list).mockRejectedValueOnce(new ResearchSyncError("format"));
    await t.sync.reloadSpaces();
    expect(messageOf(t.state())).toBe("invalid");
  });

  it("runs one operation at a time", async () => {
    const t = await setup();
    let release = () => {};
    vi.mocked(t.service.api.list).mockImplementationOnce(
      () =>
        new Promise((resolve) => {
          release = () => resolve({ items: [SPACE], nextCursor: null });
        }),
    );
    const first = t.sync.reloadSpaces();
    expect(t.state().busy).toBe(true);
    await t.sync.compare();
    expect(t.service.api.get).not.toHaveBeenCalled();
    release();
    await first;
    expect(t.state().busy).toBe(false);
  });

  it("exports the recovery file", async () => {
    const t = await setup();
    t.sync.exportRecovery();
    expect(t.download).toHaveBeenCalledWith(
      "zuvo-local-research-recovery.json",
      expect.stringContaining('"transfer": "never"'),
    );
  });
});
