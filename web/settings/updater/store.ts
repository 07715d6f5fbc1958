// The update flow's one store: ask the native updater for a newer release, download and install
// it with progress, then restart into it.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { DownloadEvent, UpdateHandle } from "../../shell/updater";
import { isUpdaterNetworkError } from "./networkError";

export type UpdaterStatus = "idle" | "checking" | "available" | "downloading" | "ready";

export interface UpdaterState {
  status: UpdaterStatus;
  availableVersion: string | null;
  releaseNotes: string | null;
  /** 0..100 */
  downloadProgress: number;
  error: string | null;
  _update: UpdateHandle | null;
  checkForUpdates: () => Promise<void>;
  downloadAndInstall: () => Promise<void>;
  dismiss: () => void;
}

export interface UpdaterDeps {
  /** False outside the desktop shell and in store builds: there is nothing to update. */
  canUpdate: () => boolean;
  check: () => Promise<UpdateHandle | null>;
  downloadAndInstall: (rid: number, onEvent: (event: DownloadEvent) => void) => Promise<void>;
  restart: () => Promise<void>;
  reportError: (error: unknown, tags: Readonly<Record<string, string>>) => void;
  logError?: (...args: unknown[]) => void;
}

export type UpdaterStore = UseBoundStore<StoreApi<UpdaterState>>;

/** The failure's text: its message, the thrown text, or its JSON form. */
export function updaterErrorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === "string") return error;
  try {
    return JSON.stringify(error) ?? String(error);
  } catch {
    return String(error);
  }
}

export function createUpdaterStore(deps: UpdaterDeps): UpdaterStore {
  const logError = deps.logError ?? console.error;

  return create<UpdaterState>()((set, get) => ({
    status: "idle",
    availableVersion: null,
    releaseNotes: null,
    downloadProgress: 0,
    error: null,
    _update: null,

    checkForUpdates: async () => {
      if (!deps.canUpdate()) {
        set({ status: "idle", error: null });
        return;
      }
      const { status } = get();
      if (status === "checking" || status === "downloading") return;
      set({ status: "checking", error: null, availableVersion: null, _update: null });
      try {
        const update = await deps.check();
        if (update) {
          set({
            status: "available",
            availableVersion: update.version,
            releaseNotes: update.body ?? null,
            _update: update,
          });
        } else {
          set({ status: "idle" });
        }
      } catch (error) {
        const message = updaterErrorMessage(error);
        logError("[Updater] check failed:", message);
        if (!isUpdaterNetworkError(message)) deps.reportError(error, { feature: "updater", op: "check" });
        set({ status: "idle", error: message });
      }
    },

    downloadAndInstall: async () => {
      set({ status: "downloading", downloadProgress: 0 });
      try {
        let update = get()._update;
        // The store's own check refuses while downloading: ask the updater directly.
        if (!update) update = await deps.check();
        if (!update) {
          set({ status: "idle" });
          return;
        }
        set({ _update: update, availableVersion: update.version });
        let total = 0;
        let received = 0;
        await deps.downloadAndInstall(update.rid, (event) => {
          if (event.event === "Started") {
            total = event.data.contentLength ?? 0;
          } else if (event.event === "Progress") {
            received += event.data.chunkLength;
            if (total > 0) set({ downloadProgress: Math.round((received / total) * 100) });
          } else if (event.event === "Finished") {
            set({ status: "ready", downloadProgress: 100 });
          }
        });
        await deps.restart();
      } catch (error) {
        const message = updaterErrorMessage(error);
        logError("[Updater] install failed:", message);
        deps.reportError(error, { feature: "updater", op: "download_and_install" });
        set({ status: "idle", error: message });
      }
    },

    dismiss: () =>
      set({ status: "idle", availableVersion: null, releaseNotes: null, error: null, _update: null }),
  }));
}
