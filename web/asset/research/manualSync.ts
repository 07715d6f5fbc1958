// The decisions of the manual sync dialog of one research scope: listing and creating spaces,
// linking, comparing, sending and pulling, one operation at a time. Every transfer is explicit;
// what could not be confirmed is reported as such and keeps what it would need for a retry.
import { createStore, type StoreApi } from "zustand/vanilla";
import { ApiError, isAbortError } from "../../session/api/errors";
import { parseResearchDocument } from "./researchFormat";
import { type ResearchLocks, type ResearchScope, type ResearchStorage, scopePrefix } from "./scope";
import {
  freezeCommitRequest,
  type RemoteResearchDocument,
  type ResearchLinkReading,
  type ResearchSpace,
  type ResearchSpacesApi,
  ResearchSyncError,
  readResearchLink,
  researchLimitOf,
  type ScopeCheck,
  writeResearchLink,
} from "./spaces";
import {
  type AuthoredReading,
  adoptAuthoredResearch,
  buildResearchRecovery,
  RECOVERY_FILE_NAME,
  readAuthoredResearch,
} from "./store";

/** The Web Locks manager as a transfer uses it: a request that is granted only when free. */
export interface TransferLocks extends ResearchLocks {
  request<T>(
    name: string,
    options: { mode: "exclusive"; ifAvailable: true },
    callback: (lock: unknown) => Promise<T>,
  ): Promise<T>;
  request<T>(name: string, options: { mode: "exclusive" }, callback: () => Promise<T>): Promise<T>;
}

export type SyncTextKey =
  | "stale"
  | "invalid"
  | "error"
  | "storage"
  | "createUnknown"
  | "linkedNotice"
  | "unlinkedNotice"
  | "drift"
  | "conflict"
  | "locks"
  | "unknown"
  | "published"
  | "confirmed"
  | "pulled"
  | "ephemeral"
  | "spaceLimit"
  | "documentLimit";

export interface SyncConfirmation {
  kind: "push" | "pull";
  revision: number;
  at: number;
  token: string;
}

export interface SyncComparison {
  local: AuthoredReading;
  remote: RemoteResearchDocument | null;
  check: ScopeCheck;
}

export interface PendingSend {
  spaceId: string;
  frozen: string;
  documentId: string | null;
  token: string;
  check: ScopeCheck;
}

export interface ManualSyncState {
  link: ResearchLinkReading | null;
  spaces: ResearchSpace[];
  nextCursor: string | null;
  selectedId: string | null;
  label: string;
  comparison: SyncComparison | null;
  pending: PendingSend | null;
  message: { error: boolean; text: string } | null;
  createUnknown: boolean;
  showContent: boolean;
  busy: boolean;
}

export interface ManualSyncDeps {
  scope: ResearchScope;
  api: ResearchSpacesApi;
  storage: ResearchStorage | null;
  locks: TransferLocks | null;
  /** The check of one operation that starts from the link text `linkRaw`. */
  scopeCheck(linkRaw: string | null): ScopeCheck;
  text(key: SyncTextKey, params?: Record<string, string | number>): string;
  onConfirmed(confirmation: SyncConfirmation): void;
  /** The local research was replaced: the section reads it again. */
  onPulled(): void;
  download(fileName: string, text: string): void;
  newId?: () => string;
  now?: () => number;
}

export interface ManualSync {
  store: StoreApi<ManualSyncState>;
  open(): Promise<void>;
  reloadSpaces(): Promise<void>;
  loadMore(): Promise<void>;
  select(id: string): void;
  setLabel(label: string): void;
  create(): Promise<void>;
  linkSelected(): Promise<void>;
  disconnect(): Promise<void>;
  compare(): Promise<void>;
  send(): Promise<void>;
  retry(): Promise<void>;
  pull(): Promise<void>;
  toggleContent(): void;
  exportRecovery(): void;
}

/** The local research changed after it was compared. */
class LocalChanged extends Error {}

const LOCK_HELD = Symbol("held");

export function createManualSync(deps: ManualSyncDeps): ManualSync {
  const newId = deps.newId ?? (() => crypto.randomUUID());
  const now = deps.now ?? Date.now;
  const store = createStore<ManualSyncState>(() => ({
    link: null,
    spaces: [],
    nextCursor: null,
    selectedId: null,
    label: "",
    comparison: null,
    pending: null,
    message: null,
    createUnknown: false,
    showContent: false,
    busy: false,
  }));
  const get = store.getState;
  const set = store.setState;
  const fail = (key: SyncTextKey, params?: Record<string, string | number>) =>
    set({ message: { error: true, text: deps.text(key, params) } });
  const notice = (text: string) => set({ message: { error: false, text } });
  const transferLock = `transfer:${scopePrefix("head", deps.scope) ?? ""}`;

  /** One operation at a time; a second one while busy does nothing. */
  async function run(fallback: SyncTextKey, work: () => Promise<void>): Promise<void> {
    if (get().busy) return;
    set({ busy: true, message: null });
    try {
      await work();
    } catch (error) {
      if (isAbortError(error)) fail("stale");
      else if (error instanceof ResearchSyncError && error.code === "format") fail("invalid");
      else fail(fallback);
    } finally {
      set({ busy: false });
    }
  }

  const currentLink = (): ResearchLinkReading => get().link ?? { raw: null, space: null };

  async function listSpaces(append: boolean): Promise<void> {
    const check = deps.scopeCheck(currentLink().raw);
    const cursor = append ? get().nextCursor : null;
    const page = await deps.api.list(check, cursor);
    check();
    const shown = append ? get().spaces : [];
    const known = new Set(shown.map((s) => s.id));
    const spaces = [...shown, ...page.items.filter((s) => !known.has(s.id))];
    const selectedId = get().selectedId ?? currentLink().space?.id ?? spaces[0]?.id ?? null;
    set({ spaces, nextCursor: page.nextCursor, selectedId });
  }

  function writeLink(space: ResearchSpace | null, noticeKey: SyncTextKey): Promise<void> {
    if (get().busy) return Promise.resolve();
    try {
      const link = writeResearchLink(deps.storage, deps.scope, space, newId);
      set({ link, comparison: null, pending: null });
      notice(deps.text(noticeKey));
    } catch {
      fail("storage");
    }
    return Promise.resolve();
  }

  function readLocal(): AuthoredReading {
    const reading = readAuthoredResearch(deps.storage, deps.scope);
    if (!reading.ok) {
      throw new SyncStop(
        reading.error === "legacy-drift" ? "drift" : reading.error === "corrupt" ? "invalid" : "storage",
      );
    }
    return reading;
  }

  /** Runs `work` under the scope's transfer lock when it is free; LOCK_HELD when another has it. */
  async function underTransferLock<T>(work: () => Promise<T>): Promise<T | typeof LOCK_HELD> {
    const locks = deps.locks;
    if (!locks) return LOCK_HELD;
    return locks.request(transferLock, { mode: "exclusive", ifAvailable: true }, async (lock) =>
      lock ? work() : LOCK_HELD,
    );
  }

  async function transmit(pending: PendingSend): Promise<void> {
    const localCheck = () => {
      try {
        pending.check();
      } catch {
        throw new LocalChanged();
      }
      const reading = readAuthoredResearch(deps.storage, deps.scope);
      if (!reading.ok || reading.token !== pending.token) throw new LocalChanged();
    };
    try {
      localCheck();
    } catch {
      set({ comparison: null, pending: null });
      return fail("conflict");
    }
    let outcome: Awaited<ReturnType<ResearchSpacesApi["commit"]>> | typeof LOCK_HELD;
    try {
      outcome = await underTransferLock(() =>
        deps.api.commit(
          pending.spaceId,
          deps.scope,
          pending.frozen,
          pending.documentId,
          pending.check,
          localCheck,
        ),
      );
    } catch (error) {
      const limit = researchLimitOf(error);
      if (error instanceof LocalChanged || (error instanceof ApiError && error.status === 409)) {
        set({ comparison: null, pending: null });
        return fail("conflict");
      }
      if (limit) {
        set({ comparison: null, pending: null });
        return fail(limit.kind === "spaces" ? "spaceLimit" : "documentLimit", { n: limit.n });
      }
      set({ comparison: null, pending });
      return fail(isAbortError(error) ? "stale" : "unknown");
    }
    if (outcome === LOCK_HELD) return fail("locks");
    deps.onConfirmed({ kind: "push", revision: outcome.committedRevision, at: now(), token: pending.token });
    set({ comparison: null, pending: null });
    notice(`${deps.text("confirmed")} ${outcome.committedRevision}. ${deps.text("ephemeral")}`);
  }

  const sync: ManualSync = {
    store,

    open: () =>
      run("error", async () => {
        let link: ResearchLinkReading;
        try {
          link = readResearchLink(deps.storage, deps.scope);
        } catch {
          set({ link: null });
          return fail("storage");
        }
        set({ link, selectedId: link.space?.id ?? null });
        await listSpaces(false);
      }),

    reloadSpaces: () => run("error", () => listSpaces(false)),

    loadMore: () => (get().nextCursor === null ? Promise.resolve() : run("error", () => listSpaces(true))),

    select: (id) => set({ selectedId: id }),

    setLabel: (label) => set({ label: label.slice(0, 120) }),

    create: () =>
      run("error", async () => {
        if (get().createUnknown || get().label.trim() === "") return;
        const check = deps.scopeCheck(currentLink().raw);
        let space: ResearchSpace;
        try {
          space = await deps.api.create(get().label, check);
          check();
        } catch (error) {
          if (isAbortError(error)) throw error;
          const limit = researchLimitOf(error);
          if (limit?.kind === "spaces") return fail("spaceLimit", { n: limit.n });
          set({ createUnknown: true });
          return fail("createUnknown");
        }
        set({
          spaces: [space, ...get().spaces.filter((s) => s.id !== space.id)],
          selectedId: space.id,
          label: "",
        });
      }),

    linkSelected: () => {
      const space = get().spaces.find((s) => s.id === get().selectedId) ?? null;
      return space ? writeLink(space, "linkedNotice") : Promise.resolve();
    },

    disconnect: () => writeLink(null, "unlinkedNotice"),

    compare: () =>
      run("error", async () => {
        const space = currentLink().space;
        if (!space) return;
        set({ comparison: null, pending: null });
        try {
          const check = deps.scopeCheck(currentLink().raw);
          const local = readLocal();
          if (!parseResearchDocument(local.authored).ok) throw new SyncStop("invalid");
          check();
          const remote = await deps.api.get(space.id, deps.scope, check);
          const again = readAuthoredResearch(deps.storage, deps.scope);
          if (!again.ok || again.token !== local.token) throw new SyncStop("conflict");
          check();
          set({ comparison: { local, remote, check } });
        } catch (error) {
          if (error instanceof SyncStop) return fail(error.key);
          throw error;
        }
      }),

    send: () =>
      run("unknown", async () => {
        const { comparison } = get();
        const space = currentLink().space;
        if (!comparison || !space) return;
        if (!deps.locks) return fail("locks");
        const body = parseResearchDocument(comparison.local.authored);
        if (!body.ok) return fail("invalid");
        const pending: PendingSend = {
          spaceId: space.id,
          frozen: freezeCommitRequest({
            expectedRevision: comparison.remote?.revision ?? 0,
            commandId: newId(),
            authored: body.value,
          }),
          documentId: comparison.remote?.documentId ?? null,
          token: comparison.local.token,
          check: comparison.check,
        };
        await transmit(pending);
      }),

    retry: () =>
      run("unknown", async () => {
        const { pending } = get();
        if (!pending) return;
        if (!deps.locks) return fail("locks");
        await transmit(pending);
      }),

    pull: () =>
      run("storage", async () => {
        const { comparison } = get();
        if (!comparison?.remote) return;
        const locks = deps.locks;
        if (!locks) return fail("locks");
        const { check, local, remote } = comparison;
        const isCurrent = () => {
          try {
            check();
            return true;
          } catch {
            return false;
          }
        };
        const result = await underTransferLock(() =>
          adoptAuthoredResearch(deps.storage, locks, deps.scope, remote.authored, local.token, isCurrent),
        );
        if (result === LOCK_HELD) return fail("locks");
        if (!result.ok) {
          if (result.published) return fail("published");
          const map: Partial<Record<string, SyncTextKey>> = {
            "legacy-drift": "drift",
            conflict: "conflict",
            locks: "locks",
            stale: "stale",
          };
          return fail(map[result.error] ?? "storage");
        }
        const after = readAuthoredResearch(deps.storage, deps.scope);
        if (!after.ok) return fail("published");
        deps.onConfirmed({ kind: "pull", revision: remote.revision, at: now(), token: after.token });
        set({ comparison: null, pending: null });
        notice(`${deps.text("pulled")} ${remote.revision}. ${deps.text("ephemeral")}`);
        deps.onPulled();
      }),

    toggleContent: () => set({ showContent: !get().showContent }),

    exportRecovery: () => {
      let text: string;
      try {
        if (!deps.storage) throw new Error("storage");
        text = JSON.stringify(buildResearchRecovery(deps.storage, deps.scope), null, 2);
      } catch {
        return fail("storage");
      }
      deps.download(RECOVERY_FILE_NAME, text);
    },
  };
  return sync;
}

/** An operation ends with this message. */
class SyncStop extends Error {
  constructor(readonly key: SyncTextKey) {
    super(key);
  }
}
