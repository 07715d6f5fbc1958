// Whether the signed-in user may see the bot portfolios. Only administrators are asked about, with
// one probe of the catalogue; its yes or no (403/404) is kept in session storage for 15 minutes
// for that user. A probe that fails otherwise decides nothing, so the next change of session
// tries again; an answer that arrives after the user or role changed is dropped.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { ApiError } from "../../session/api";

export const BOT_ACCESS_STORAGE_KEY = "zuvo:bot-dashboard-access";
export const BOT_ACCESS_TTL_MS = 900_000;
export const ADMIN_ROLE = "ADMIN";

export interface AccessRecord {
  canAccess: boolean;
  /** Epoch ms of the decision; 0 while undecided. */
  checkedAt: number;
  userId: string | null;
}

export interface AccessSession {
  signedIn: boolean;
  userId: string | null;
  role: string | null;
}

export interface BotAccessDeps {
  /** The catalogue request; only its success or failure counts. */
  probe(): Promise<unknown>;
  storage?: () => Pick<Storage, "getItem" | "setItem"> | undefined;
  now?: () => number;
}

export interface BotAccessState {
  record: AccessRecord | null;
}

export interface BotAccess {
  useAccessStore: UseBoundStore<StoreApi<BotAccessState>>;
  /** Decides for this session (no-op while the same session is decided or being probed). */
  evaluate(session: AccessSession): void;
  /** The record to show for this session now: the store's when it is this user's, else a valid cached one. */
  recordFor(session: AccessSession, stored: AccessRecord | null): AccessRecord | null;
}

function isAccessRecord(value: unknown): value is AccessRecord {
  if (typeof value !== "object" || value === null) return false;
  const record = value as Record<string, unknown>;
  return (
    typeof record.canAccess === "boolean" &&
    typeof record.checkedAt === "number" &&
    Number.isFinite(record.checkedAt) &&
    (typeof record.userId === "string" || record.userId === null)
  );
}

const sessionKey = (session: AccessSession) =>
  session.signedIn ? `${session.userId ?? ""}\u0000${session.role ?? ""}` : "";

function defaultStorage(): Storage | undefined {
  try {
    return typeof sessionStorage === "undefined" ? undefined : sessionStorage;
  } catch {
    return undefined;
  }
}

export function createBotAccess(deps: BotAccessDeps): BotAccess {
  const now = deps.now ?? Date.now;
  const storage = deps.storage ?? defaultStorage;
  const useAccessStore = create<BotAccessState>()(() => ({ record: null }));
  // The session decided (or being probed) last; a probe's answer counts only while it is current.
  let current: string | null = null;

  function cached(userId: string | null): AccessRecord | null {
    if (userId === null) return null;
    try {
      const raw = storage()?.getItem(BOT_ACCESS_STORAGE_KEY);
      if (!raw) return null;
      const record: unknown = JSON.parse(raw);
      if (!isAccessRecord(record) || record.userId !== userId || record.checkedAt <= 0) return null;
      const age = now() - record.checkedAt;
      return age >= 0 && age < BOT_ACCESS_TTL_MS ? record : null;
    } catch {
      return null;
    }
  }

  function keep(record: AccessRecord): void {
    try {
      storage()?.setItem(BOT_ACCESS_STORAGE_KEY, JSON.stringify(record));
    } catch {
      // Without session storage the decision holds for this page only.
    }
  }

  const decide = (record: AccessRecord, cache: boolean) => {
    if (cache) keep(record);
    useAccessStore.setState({ record });
  };

  function evaluate(session: AccessSession): void {
    const key = sessionKey(session);
    if (key === current) return;
    current = key;
    const userId = session.userId;
    if (!session.signedIn) {
      decide({ canAccess: false, checkedAt: now(), userId: null }, false);
      return;
    }
    if (session.role !== ADMIN_ROLE) {
      decide({ canAccess: false, checkedAt: now(), userId }, true);
      return;
    }
    const valid = cached(userId);
    if (valid) {
      decide(valid, false);
      return;
    }
    useAccessStore.setState({ record: { canAccess: false, checkedAt: 0, userId } });
    deps.probe().then(
      () => {
        if (current === key) decide({ canAccess: true, checkedAt: now(), userId }, true);
      },
      (error: unknown) => {
        if (current !== key) return;
        if (error instanceof ApiError && (error.status === 403 || error.status === 404))
          decide({ canAccess: false, checkedAt: now(), userId }, true);
        else {
          // Undecided: a later change of session (or a new mount) probes again.
          current = null;
          useAccessStore.setState({ record: { canAccess: false, checkedAt: 0, userId } });
        }
      },
    );
  }

  function recordFor(session: AccessSession, stored: AccessRecord | null): AccessRecord | null {
    if (!session.signedIn) return stored && stored.userId === null ? stored : null;
    if (stored && stored.userId === session.userId) return stored;
    return cached(session.userId);
  }

  return { useAccessStore, evaluate, recordFor };
}

export interface AccessResult {
  canAccess: boolean;
  isLoaded: boolean;
}

export function accessResult(record: AccessRecord | null): AccessResult {
  const isLoaded = record !== null && record.checkedAt > 0;
  return { canAccess: isLoaded && record.canAccess, isLoaded };
}
