// Saved screener recipes: per user, in this browser's local storage. Every change re-reads the list
// and is serialised per user through the browser's lock manager where there is one, so two tabs
// saving at once cannot lose each other's entries.
import { isValidRecipe, type ScreenRecipe } from "./recipe";

export const SAVED_SCREENS_PREFIX = "zuvo:screens:v1:";
export const MAX_SAVED_SCREENS = 20;
export const MAX_SAVED_SCREENS_CHARS = 100_000;
export const MAX_SCREEN_NAME_CHARS = 60;
const MAX_SCREEN_ID_CHARS = 100;

export interface SavedScreen {
  id: string;
  name: string;
  recipe: ScreenRecipe;
}

/** Why a list could not be read or changed. */
export type SavedScreensIssue = "storage" | "corrupt" | "limit";

export type ReadResult = { ok: true; screens: SavedScreen[] } | { ok: false; issue: "storage" | "corrupt" };
export type ChangeResult = { ok: true; screens: SavedScreen[] } | { ok: false; issue: SavedScreensIssue };

export type SavedScreensChange =
  | { kind: "add"; screen: SavedScreen }
  | { kind: "delete"; id: string }
  | { kind: "clear-invalid" };

interface LockManagerLike {
  request<T>(name: string, callback: () => Promise<T> | T): Promise<T>;
}

export interface SavedScreensDeps {
  storage: () => Pick<Storage, "getItem" | "setItem">;
  locks: () => LockManagerLike | null;
}

export const savedScreensKey = (userId: string) => `${SAVED_SCREENS_PREFIX}${encodeURIComponent(userId)}`;

function isSavedScreen(value: unknown): value is SavedScreen {
  if (typeof value !== "object" || value === null || Array.isArray(value)) return false;
  const v = value as Record<string, unknown>;
  return (
    typeof v.id === "string" &&
    v.id.length >= 1 &&
    v.id.length <= MAX_SCREEN_ID_CHARS &&
    typeof v.name === "string" &&
    v.name.trim() !== "" &&
    v.name.length <= MAX_SCREEN_NAME_CHARS &&
    isValidRecipe(v.recipe)
  );
}

export function isValidScreenList(value: unknown): value is SavedScreen[] {
  return (
    Array.isArray(value) &&
    value.length <= MAX_SAVED_SCREENS &&
    value.every(isSavedScreen) &&
    new Set(value.map((s: SavedScreen) => s.id)).size === value.length
  );
}

export function createSavedScreens(deps: SavedScreensDeps) {
  function read(userId: string): ReadResult {
    let text: string | null;
    try {
      text = deps.storage().getItem(savedScreensKey(userId));
    } catch {
      return { ok: false, issue: "storage" };
    }
    if (text === null) return { ok: true, screens: [] };
    if (text.length > MAX_SAVED_SCREENS_CHARS) return { ok: false, issue: "corrupt" };
    try {
      const value: unknown = JSON.parse(text);
      return isValidScreenList(value) ? { ok: true, screens: value } : { ok: false, issue: "corrupt" };
    } catch {
      return { ok: false, issue: "corrupt" };
    }
  }

  function apply(userId: string, change: SavedScreensChange): ChangeResult {
    const current = read(userId);
    let next: SavedScreen[];
    if (!current.ok) {
      if (change.kind !== "clear-invalid" || current.issue !== "corrupt") return current;
      next = [];
    } else if (change.kind === "add") next = [...current.screens, change.screen];
    else if (change.kind === "delete") next = current.screens.filter((s) => s.id !== change.id);
    else next = current.screens;
    const text = JSON.stringify(next);
    if (!isValidScreenList(next) || text.length > MAX_SAVED_SCREENS_CHARS)
      return { ok: false, issue: "limit" };
    try {
      deps.storage().setItem(savedScreensKey(userId), text);
    } catch {
      return { ok: false, issue: "storage" };
    }
    return { ok: true, screens: next };
  }

  return {
    read,
    /** Applies one change under the user's lock when the browser has locks, else directly. */
    async change(userId: string, change: SavedScreensChange): Promise<ChangeResult> {
      const locks = deps.locks();
      if (!locks) return apply(userId, change);
      try {
        return await locks.request(savedScreensKey(userId), () => apply(userId, change));
      } catch {
        return { ok: false, issue: "storage" };
      }
    },
  };
}

export type SavedScreensStore = ReturnType<typeof createSavedScreens>;

/** The page's saved recipes over window.localStorage and navigator.locks. */
export const savedScreens = createSavedScreens({
  storage: () => window.localStorage,
  locks: () => (typeof navigator !== "undefined" && navigator.locks ? navigator.locks : null),
});
