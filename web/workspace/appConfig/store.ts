// The remote app configuration: one request at start, the announcement to show, and the remembered
// dismissals. Only the ids dismissed for good are written to storage; the in-memory set also holds
// this page load's dismissals, which must come back after a restart.

import { create, type StoreApi, type UseBoundStore } from "zustand";
import { errorMessage } from "../../foundation/errors";
import { X_CLIENT } from "../../session/api/transport";
import {
  type Announcement,
  type AppConfig,
  type AppConfigQuery,
  appConfigPath,
  type ForceUpdateNotice,
  parseAppConfig,
} from "./types";

export const DISMISSED_ANNOUNCEMENTS_KEY = "zuvo:dismissedAnnouncements";

export type ConfigFetch = (input: string, init?: RequestInit) => Promise<Response>;

export interface AppConfigDeps {
  baseUrl: string;
  /** The transport, resolved at the first request. */
  transport: () => Promise<ConfigFetch>;
  storage: () => Storage | null;
}

export interface AppConfigState {
  versionStatus: string;
  latestVersion: string | null;
  forceUpdate: ForceUpdateNotice | null;
  announcement: Announcement | null;
  optionsFlowEnabled: boolean;
  dismissedThisSession: ReadonlySet<string>;
  loading: boolean;
  fetched: boolean;
  error: string | null;
}

export interface AppConfigActions {
  fetchConfig(query: AppConfigQuery): Promise<void>;
  dismissAnnouncement(id: string, mode: string): void;
  dismissForceUpdate(): void;
  reset(): void;
}

export type AppConfigStore = UseBoundStore<StoreApi<AppConfigState & AppConfigActions>>;

function readForever(storage: Storage | null): Set<string> {
  try {
    const raw = storage?.getItem(DISMISSED_ANNOUNCEMENTS_KEY);
    if (!raw) return new Set();
    const parsed: unknown = JSON.parse(raw);
    return new Set(Array.isArray(parsed) ? parsed.filter((id): id is string => typeof id === "string") : []);
  } catch {
    // Unreadable storage or corrupt JSON: nothing was dismissed for good.
    return new Set();
  }
}

const configDefaults = (): AppConfig => ({
  versionStatus: "ok",
  latestVersion: null,
  forceUpdate: null,
  announcement: null,
  optionsFlowEnabled: true,
});

export function createAppConfigStore(deps: AppConfigDeps): AppConfigStore {
  const forever = readForever(deps.storage());
  let inFlight: Promise<void> | null = null;

  const persistForever = () => {
    try {
      deps.storage()?.setItem(DISMISSED_ANNOUNCEMENTS_KEY, JSON.stringify([...forever]));
    } catch {
      // Storage full or refused: the dismissal still holds for this page load.
    }
  };

  const reportDismissal = async (id: string) => {
    try {
      const doFetch = await deps.transport();
      await doFetch(`${deps.baseUrl}/app/announcement/${encodeURIComponent(id)}/dismiss`, {
        method: "POST",
        headers: { "Content-Type": "application/json", "X-Client": X_CLIENT },
      });
    } catch {
      // The service not hearing of it changes nothing here: the id stays dismissed locally.
    }
  };

  const request = async (query: AppConfigQuery): Promise<AppConfig> => {
    // Every request to the service names the client, as the API client's do.
    const headers: Record<string, string> = { "Content-Type": "application/json", "X-Client": X_CLIENT };
    if (query.deviceId) headers["X-Device-Id"] = query.deviceId;
    if (query.token) headers.Authorization = `Bearer ${query.token}`;
    const doFetch = await deps.transport();
    const response = await doFetch(`${deps.baseUrl}${appConfigPath(query)}`, { method: "GET", headers });
    if (!response.ok) throw new Error(`GET /app/config: ${response.status}`);
    return parseAppConfig(await response.json());
  };

  return create<AppConfigState & AppConfigActions>()((set, get) => ({
    ...configDefaults(),
    dismissedThisSession: new Set(forever),
    loading: false,
    fetched: false,
    error: null,

    fetchConfig(query) {
      if (inFlight) return inFlight;
      set({ loading: true });
      const run = (async () => {
        try {
          const config = await request(query);
          const announcement =
            config.announcement && get().dismissedThisSession.has(config.announcement.id)
              ? null
              : config.announcement;
          set({ ...config, announcement, loading: false, fetched: true, error: null });
        } catch (error) {
          set({
            loading: false,
            fetched: true,
            error: errorMessage(error),
          });
        } finally {
          inFlight = null;
        }
      })();
      inFlight = run;
      return run;
    },

    dismissAnnouncement(id, mode) {
      if (get().announcement?.id === id) set({ announcement: null });
      if (mode === "every_open") return;
      set({ dismissedThisSession: new Set([...get().dismissedThisSession, id]) });
      if (mode !== "once_forever") return;
      forever.add(id);
      persistForever();
      void reportDismissal(id);
    },

    dismissForceUpdate: () => set({ forceUpdate: null }),

    reset: () => set({ ...configDefaults(), loading: false, fetched: false, error: null }),
  }));
}
