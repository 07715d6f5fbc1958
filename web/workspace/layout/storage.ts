// Guarded page storage: every read and write of the layout store goes through here, so a browser that
// forbids storage (or a full quota) degrades to "unreadable" / "write failed" instead of throwing.

import { addAccountLocalKeys } from "../../foundation/accountKeys";

export const LAYOUT_KEY = "zuvo:dockviewLayout";
export const OPEN_TABS_KEY = "zuvo:openTabs";
export const ACTIVE_TAB_KEY = "zuvo:activeTab";
// The dock is the account's; rail flags and widths are the device's and stay.
addAccountLocalKeys(LAYOUT_KEY, OPEN_TABS_KEY, ACTIVE_TAB_KEY);

export const SIDEBAR_WIDTH_KEY = "zuvo:sidebarWidth";
export const CHAT_WIDTH_KEY = "zuvo:chatWidth";
export const ACTIVITY_RAIL_WIDTH_KEY = "zuvo:activityRailWidth";
export const SIDEBAR_COLLAPSED_KEY = "zuvo:sidebarCollapsed";
export const CHAT_COLLAPSED_KEY = "zuvo:chatCollapsed";
export const ACTIVITY_RAIL_COLLAPSED_KEY = "zuvo:activityRailCollapsed";

/** Session storage: "1" while the user folded that rail by hand in this session. */
export const EXPLORER_USER_FOLDED_KEY = "zuvo:explorerUserFolded";
export const CHAT_USER_FOLDED_KEY = "zuvo:chatUserFolded";

export type StorageRead = { ok: true; value: string | null } | { ok: false };

type Area = "local" | "session";

function area(which: Area): Storage {
  return which === "local" ? window.localStorage : window.sessionStorage;
}

export function readKey(key: string, which: Area = "local"): StorageRead {
  try {
    return { ok: true, value: area(which).getItem(key) };
  } catch {
    return { ok: false };
  }
}

/** True when the write went through. */
export function writeKey(key: string, value: string, which: Area = "local"): boolean {
  try {
    area(which).setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function removeKey(key: string, which: Area = "local"): boolean {
  try {
    area(which).removeItem(key);
    return true;
  } catch {
    return false;
  }
}

export function readBoolean(key: string, fallback: boolean): boolean {
  const read = readKey(key);
  if (!read.ok) return fallback;
  if (read.value === "true") return true;
  if (read.value === "false") return false;
  return fallback;
}

export function readWidth(key: string, fallback: number): number {
  const read = readKey(key);
  if (!read.ok || read.value === null || read.value.trim() === "") return fallback;
  const value = Number(read.value);
  return Number.isFinite(value) && value > 0 ? value : fallback;
}
