// Where the arrangement lives without a workspace, the mark a desk template leaves on it, and the
// newest "NEW" date the user acknowledged. Reading never throws: a failure counts as absent.
import { addAccountLocalKeys } from "../../foundation/accountKeys";
import { type DashboardLayouts, parseLayouts } from "./layouts";

export const LAYOUT_STORAGE_KEY = "zuvo:dashboard-layout-v14";
export const LAYOUT_SOURCE_KEY = "zuvo:dashboard-layout-source";
// The arrangement and its template mark are the account's; the "NEW" date stays with the device.
addAccountLocalKeys(LAYOUT_STORAGE_KEY, LAYOUT_SOURCE_KEY);
export const SHIPPED_SEEN_KEY = "zuvo.dashboard.shipped-seen-at";
export const NEW_WINDOW_DAYS = 14;
const DAY_MS = 86_400_000;

export type GridStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

function read(storage: GridStorage | null, key: string): string | null {
  try {
    return storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** The stored arrangement (null when missing or unreadable) and whether a desk template wrote it. */
export function readStoredLayouts(storage: GridStorage | null): {
  layouts: DashboardLayouts | null;
  template: boolean;
} {
  const raw = read(storage, LAYOUT_STORAGE_KEY);
  let layouts: DashboardLayouts | null = null;
  if (raw !== null) {
    try {
      layouts = parseLayouts(JSON.parse(raw));
    } catch {
      layouts = null;
    }
  }
  return { layouts, template: read(storage, LAYOUT_SOURCE_KEY) === "template" };
}

/** Stores the grid's own arrangement: it is no longer a template's. Throws when storage refuses. */
export function writeStoredLayouts(storage: GridStorage | null, layouts: DashboardLayouts): void {
  if (!storage) return;
  storage.setItem(LAYOUT_STORAGE_KEY, JSON.stringify(layouts));
  storage.removeItem(LAYOUT_SOURCE_KEY);
}

export function readShippedSeen(storage: GridStorage | null): string {
  return read(storage, SHIPPED_SEEN_KEY) ?? "";
}

/** Acknowledges every widget shipped on or before `date`; the stored date only grows. */
export function markShippedSeen(storage: GridStorage | null, date: string): void {
  if (!(date > readShippedSeen(storage))) return;
  try {
    storage?.setItem(SHIPPED_SEEN_KEY, date);
  } catch {
    // The badge shows again next time; nothing else depends on it.
  }
}

/** Whether a widget shipped on `shippedIn` still wears its "NEW" badge. */
export function isNewWidget(shippedIn: string | undefined, seen: string, now: number): boolean {
  if (shippedIn === undefined || !(shippedIn > seen)) return false;
  const shipped = Date.parse(`${shippedIn}T00:00:00Z`);
  if (Number.isNaN(shipped)) return false;
  return now - shipped <= NEW_WINDOW_DAYS * DAY_MS;
}
