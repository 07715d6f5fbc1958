// The workspace list and which one is active: loaded from local storage (seeded with two desks on
// a first start), written back on every change, refused past the snapshot size cap.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { addAccountLocalKeys } from "../../foundation/accountKeys";
import { findTemplate, templateToLayouts } from "./templates";
import type { Workspace, WorkspaceSnapshot } from "./types";

export const WORKSPACES_KEY = "zuvo:workspaces-v2";
export const ACTIVE_WORKSPACE_KEY = "zuvo:workspaces-active-v2";
addAccountLocalKeys(WORKSPACES_KEY, ACTIVE_WORKSPACE_KEY);
/** The largest snapshot kept, in UTF-8 bytes of its JSON text. */
export const SNAPSHOT_LIMIT_BYTES = 256 * 1024;
export const UNTITLED_WORKSPACE = "Untitled workspace";

export type WorkspaceStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

export interface CreateWorkspaceOptions {
  icon?: string;
  snapshot?: WorkspaceSnapshot;
  activate?: boolean;
}

export interface WorkspaceState {
  workspaces: Workspace[];
  activeWorkspaceId: string | null;
  /** The new id, or "" when the snapshot is over the cap (the cap toast shows). */
  createWorkspace(name: string, options?: CreateWorkspaceOptions): string;
  /** Merges `partial` into the snapshot; false when refused (over the cap) or the id is unknown. */
  updateSnapshot(id: string, partial: WorkspaceSnapshot): boolean;
  deleteWorkspace(id: string): void;
  /** Makes `id` active (null: none); an unknown id is ignored. The snapshot is not applied here. */
  switchTo(id: string | null): void;
  rename(id: string, name: string): void;
  getActive(): Workspace | null;
}

export type WorkspaceStore = UseBoundStore<StoreApi<WorkspaceState>>;

export interface WorkspaceStoreDeps {
  storage: () => WorkspaceStorage | null;
  now: () => number;
  /** Shows the error toast of a refused snapshot, its text built from the cap. */
  capExceeded: (limitBytes: number) => void;
  /** Registers the sign-out listener; returns its remover. */
  onLogout: (listener: () => void) => () => void;
}

export interface WorkspaceStoreHandle {
  useWorkspaceStore: WorkspaceStore;
  /** Loads again from storage, as at start (sign-out). */
  reload: () => void;
  dispose: () => void;
}

const encoder = new TextEncoder();

/** The UTF-8 size of the snapshot's JSON text; null when it cannot be serialised. */
export function snapshotBytes(snapshot: WorkspaceSnapshot): number | null {
  let json: string | undefined;
  try {
    json = JSON.stringify(snapshot);
  } catch {
    return null;
  }
  return json === undefined ? null : encoder.encode(json).length;
}

export function withinSnapshotLimit(snapshot: WorkspaceSnapshot): boolean {
  const bytes = snapshotBytes(snapshot);
  return bytes !== null && bytes <= SNAPSHOT_LIMIT_BYTES;
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null;

function isWorkspace(value: unknown): value is Workspace {
  return (
    isObject(value) &&
    typeof value.id === "string" &&
    typeof value.name === "string" &&
    typeof value.createdAt === "number" &&
    typeof value.updatedAt === "number" &&
    isObject(value.snapshot)
  );
}

export interface LoadedWorkspaces {
  workspaces: Workspace[];
  activeWorkspaceId: string | null;
  /** The list key does not exist: a first start. */
  absent: boolean;
}

/**
 * The stored list, element by element; the active id only when it names a kept workspace.
 * `raw` undefined means storage could not be read: nothing is loaded and nothing seeded.
 */
export function parseStoredWorkspaces(
  raw: string | null | undefined,
  rawActive: string | null,
): LoadedWorkspaces {
  const none = { workspaces: [], activeWorkspaceId: null };
  if (raw === undefined) return { ...none, absent: false };
  if (raw === null) return { ...none, absent: true };
  let value: unknown;
  try {
    value = JSON.parse(raw);
  } catch {
    return { ...none, absent: false };
  }
  if (!Array.isArray(value)) return { ...none, absent: false };
  const workspaces = value.filter(isWorkspace);
  const activeWorkspaceId = workspaces.some((ws) => ws.id === rawActive) ? rawActive : null;
  return { workspaces, activeWorkspaceId, absent: false };
}

export function createWorkspaceStore(deps: WorkspaceStoreDeps): WorkspaceStoreHandle {
  // Ids are the creation time and a counter of this page load.
  let counter = 0;
  const newId = (at: number) => {
    counter += 1;
    return `ws-${at}-${counter}`;
  };

  const read = (key: string): string | null | undefined => {
    try {
      const storage = deps.storage();
      return storage ? storage.getItem(key) : undefined;
    } catch {
      return undefined;
    }
  };
  // Write errors are ignored: the in-memory state still changes.
  const quietly = (write: (storage: WorkspaceStorage) => void) => {
    try {
      const storage = deps.storage();
      if (storage) write(storage);
    } catch {
      // Kept in memory only.
    }
  };
  const persistList = (workspaces: Workspace[]) =>
    quietly((storage) => storage.setItem(WORKSPACES_KEY, JSON.stringify(workspaces)));
  const persistActive = (id: string | null) =>
    quietly((storage) => {
      if (id === null) storage.removeItem(ACTIVE_WORKSPACE_KEY);
      else storage.setItem(ACTIVE_WORKSPACE_KEY, id);
    });

  const seeded = (): Workspace[] => {
    const start = deps.now();
    const seeds: [string, string, string][] = [
      ["Macro desk", "Globe", "macro"],
      ["Crypto trader", "Bitcoin", "crypto"],
    ];
    return seeds.map(([name, icon, templateId], offset) => {
      const at = start + offset;
      const template = findTemplate(templateId);
      return {
        id: newId(at),
        name,
        icon,
        createdAt: at,
        updatedAt: at,
        snapshot: {
          watchlistSymbols: [],
          dashboardLayout: templateToLayouts(template?.layout ?? []),
          templateId,
        },
      };
    });
  };

  const load = (): Pick<WorkspaceState, "workspaces" | "activeWorkspaceId"> => {
    const loaded = parseStoredWorkspaces(read(WORKSPACES_KEY), read(ACTIVE_WORKSPACE_KEY) ?? null);
    if (!loaded.absent) return { workspaces: loaded.workspaces, activeWorkspaceId: loaded.activeWorkspaceId };
    const workspaces = seeded();
    persistList(workspaces);
    return { workspaces, activeWorkspaceId: null };
  };

  const useWorkspaceStore = create<WorkspaceState>()((set, get) => {
    const replace = (id: string, change: (ws: Workspace) => Workspace) => {
      const workspaces = get().workspaces.map((ws) => (ws.id === id ? change(ws) : ws));
      set({ workspaces });
      persistList(workspaces);
    };
    const activate = (id: string | null) => {
      set({ activeWorkspaceId: id });
      persistActive(id);
    };

    return {
      ...load(),

      createWorkspace(name, options = {}) {
        const snapshot = options.snapshot ?? {};
        if (!withinSnapshotLimit(snapshot)) {
          deps.capExceeded(SNAPSHOT_LIMIT_BYTES);
          return "";
        }
        const at = deps.now();
        const workspace: Workspace = {
          id: newId(at),
          name: name.trim() || UNTITLED_WORKSPACE,
          ...(options.icon !== undefined ? { icon: options.icon } : {}),
          createdAt: at,
          updatedAt: at,
          snapshot,
        };
        const workspaces = [...get().workspaces, workspace];
        set({ workspaces });
        persistList(workspaces);
        if (options.activate) activate(workspace.id);
        return workspace.id;
      },

      updateSnapshot(id, partial) {
        const workspace = get().workspaces.find((ws) => ws.id === id);
        if (!workspace) return false;
        const snapshot = { ...workspace.snapshot, ...partial };
        if (!withinSnapshotLimit(snapshot)) {
          deps.capExceeded(SNAPSHOT_LIMIT_BYTES);
          return false;
        }
        replace(id, (ws) => ({ ...ws, snapshot, updatedAt: deps.now() }));
        return true;
      },

      deleteWorkspace(id) {
        const { workspaces, activeWorkspaceId } = get();
        if (!workspaces.some((ws) => ws.id === id)) return;
        const rest = workspaces.filter((ws) => ws.id !== id);
        set({ workspaces: rest });
        persistList(rest);
        if (activeWorkspaceId === id) activate(null);
      },

      switchTo(id) {
        if (id !== null && !get().workspaces.some((ws) => ws.id === id)) return;
        activate(id);
      },

      rename(id, name) {
        const trimmed = name.trim();
        if (trimmed === "" || !get().workspaces.some((ws) => ws.id === id)) return;
        replace(id, (ws) => ({ ...ws, name: trimmed, updatedAt: deps.now() }));
      },

      getActive() {
        const { workspaces, activeWorkspaceId } = get();
        return workspaces.find((ws) => ws.id === activeWorkspaceId) ?? null;
      },
    };
  });

  const reload = () => useWorkspaceStore.setState(load());
  const removeLogoutListener = deps.onLogout(reload);

  return { useWorkspaceStore, reload, dispose: removeLogoutListener };
}

/** The active workspace, or null. */
export function selectActiveWorkspace(state: WorkspaceState): Workspace | null {
  return state.workspaces.find((ws) => ws.id === state.activeWorkspaceId) ?? null;
}
