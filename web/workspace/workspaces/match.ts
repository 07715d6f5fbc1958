import type { Workspace } from "./types";

/**
 * The workspace a typed name means: an exact match of the lower-cased names, else the first that
 * starts with it, else the first that contains it; null for a blank name or no match.
 */
export function matchWorkspaceByName(workspaces: readonly Workspace[], name: string): Workspace | null {
  const wanted = name.trim().toLowerCase();
  if (wanted === "") return null;
  const names = workspaces.map((ws) => ({ ws, name: ws.name.toLowerCase() }));
  const hit =
    names.find((entry) => entry.name === wanted) ??
    names.find((entry) => entry.name.startsWith(wanted)) ??
    names.find((entry) => entry.name.includes(wanted));
  return hit?.ws ?? null;
}
