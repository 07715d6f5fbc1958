// One-time move of local-storage keys written under the product's older prefix.

export const LEGACY_PREFIX = "orvel:";
export const CURRENT_PREFIX = "zuvo:";
export const LEGACY_KEYS = [
  "accessToken",
  "refreshToken",
  "user",
  "watchlist",
  "itemIdMap",
  "watchlistId",
  "folders",
  "watchlist-height",
  "dashboard-layout-v3",
] as const;

const DASHBOARD_PREFIX = `${LEGACY_PREFIX}dashboard:`;

/**
 * Moves the legacy keys to the current prefix unless the current session key is already there.
 * Throws when local storage is forbidden; the caller decides what that means.
 */
export function migrateLegacyStorageKeys(): void {
  const storage = window.localStorage;
  if (storage.getItem(`${CURRENT_PREFIX}accessToken`) !== null) return;
  let moved = false;
  for (const key of LEGACY_KEYS) {
    const value = storage.getItem(LEGACY_PREFIX + key);
    if (value === null) continue;
    storage.setItem(CURRENT_PREFIX + key, value);
    storage.removeItem(LEGACY_PREFIX + key);
    moved = true;
  }
  const dashboardKeys: string[] = [];
  for (let index = 0; index < storage.length; index++) {
    const key = storage.key(index);
    if (key?.startsWith(DASHBOARD_PREFIX)) dashboardKeys.push(key);
  }
  for (const key of dashboardKeys) {
    const value = storage.getItem(key);
    if (value !== null) storage.setItem(CURRENT_PREFIX + key.slice(LEGACY_PREFIX.length), value);
  }
  for (const key of dashboardKeys) storage.removeItem(key);
  if (dashboardKeys.length > 0) moved = true;
  if (moved) console.info("[Zuvo] Migrated localStorage keys from orvel:* → zuvo:*");
}

/** Runs one boot step; a step that throws is logged and the boot goes on. */
export function runBootStep(name: string, step: () => void): void {
  try {
    step();
  } catch (error) {
    console.error(`[boot] ${name} failed`, error);
  }
}
