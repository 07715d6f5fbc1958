// The folder tree over the active watchlist, as pure functions on the folder list.
import type { ServerFolder, WatchlistFolder } from "./types";

export function toServerFolder(f: WatchlistFolder): ServerFolder {
  return { id: f.id, name: f.name, parentId: f.parentId, expanded: f.expanded, symbols: f.items };
}

/** The client form of a server or backup folder, or null when it is not one. */
export function fromServerFolder(raw: unknown): WatchlistFolder | null {
  if (typeof raw !== "object" || raw === null) return null;
  const f = raw as Record<string, unknown>;
  if (typeof f.id !== "string" || typeof f.name !== "string") return null;
  return {
    id: f.id,
    name: f.name,
    parentId: typeof f.parentId === "string" ? f.parentId : null,
    items: Array.isArray(f.symbols) ? f.symbols.filter((s): s is string => typeof s === "string") : [],
    expanded: f.expanded !== false,
  };
}

/** The folder and every folder below it. */
export function subtreeIds(folders: readonly WatchlistFolder[], id: string): Set<string> {
  const ids = new Set([id]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const f of folders) {
      if (f.parentId !== null && ids.has(f.parentId) && !ids.has(f.id)) {
        ids.add(f.id);
        grew = true;
      }
    }
  }
  return ids;
}

const update = (
  folders: readonly WatchlistFolder[],
  id: string,
  fn: (f: WatchlistFolder) => WatchlistFolder,
) => folders.map((f) => (f.id === id ? fn(f) : f));

export const renameFolder = (folders: readonly WatchlistFolder[], id: string, name: string) =>
  update(folders, id, (f) => ({ ...f, name }));

export const toggleFolder = (folders: readonly WatchlistFolder[], id: string) =>
  update(folders, id, (f) => ({ ...f, expanded: !f.expanded }));

export function deleteFolder(folders: readonly WatchlistFolder[], id: string): WatchlistFolder[] {
  const gone = subtreeIds(folders, id);
  return folders.filter((f) => !gone.has(f.id));
}

/** Null when the move would put the folder under itself or under one of its own subfolders. */
export function moveFolder(
  folders: readonly WatchlistFolder[],
  id: string,
  parentId: string | null,
): WatchlistFolder[] | null {
  if (parentId !== null && subtreeIds(folders, id).has(parentId)) return null;
  return update(folders, id, (f) => ({ ...f, parentId }));
}

export const addToFolder = (folders: readonly WatchlistFolder[], id: string, symbol: string) =>
  update(folders, id, (f) => (f.items.includes(symbol) ? f : { ...f, items: [...f.items, symbol] }));

export const removeFromFolder = (folders: readonly WatchlistFolder[], id: string, symbol: string) =>
  update(folders, id, (f) => ({ ...f, items: f.items.filter((s) => s !== symbol) }));

export function childrenOf(folders: readonly WatchlistFolder[], parentId: string | null): WatchlistFolder[] {
  return folders.filter((f) => f.parentId === parentId);
}

/**
 * The entries in the order the pane shows them, for range selection: top-level folders in list
 * order, each expanded folder's subfolders first, then its own symbols that are in the watchlist;
 * then the entries no folder holds. A symbol in several folders counts at its first place.
 */
export function displayOrder(folders: readonly WatchlistFolder[], symbols: readonly string[]): string[] {
  const inList = new Set(symbols);
  const seen = new Set<string>();
  const out: string[] = [];
  const visited = new Set<string>();
  const walk = (folder: WatchlistFolder) => {
    if (visited.has(folder.id)) return;
    visited.add(folder.id);
    if (!folder.expanded) return;
    for (const child of childrenOf(folders, folder.id)) walk(child);
    for (const s of folder.items) {
      if (inList.has(s) && !seen.has(s)) {
        seen.add(s);
        out.push(s);
      }
    }
  };
  for (const top of childrenOf(folders, null)) walk(top);
  const held = new Set(folders.flatMap((f) => f.items));
  for (const s of symbols) if (!held.has(s) && !seen.has(s)) out.push(s);
  return out;
}

/** Distinct watchlist entries in the folder and every folder below it. */
export function folderEntryCount(
  folders: readonly WatchlistFolder[],
  id: string,
  symbols: readonly string[],
): number {
  const inList = new Set(symbols);
  const ids = subtreeIds(folders, id);
  const found = new Set<string>();
  for (const f of folders) if (ids.has(f.id)) for (const s of f.items) if (inList.has(s)) found.add(s);
  return found.size;
}
