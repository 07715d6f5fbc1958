// Screener runs and imports. Each run and each import takes a generation; only the newest may
// change what the view shows, and a run's answer also needs the session and the user it began with.
import type { SessionGuard } from "../../session/api";
import { queryString } from "../api";
import {
  cleanRow,
  MAX_QUERY_FILE_BYTES,
  parseQueryFile,
  type ScreenAnswer,
  type ScreenRecipe,
} from "./recipe";

export type ApiGet = (path: string) => Promise<unknown>;

export function screenerPath(recipe: Partial<ScreenRecipe>): string {
  return `/dashboard/screener${queryString([
    ["exchange", recipe.exchange],
    ["limit", recipe.limit],
    ["sortBy", recipe.sortBy],
    ["sortDir", recipe.sortDir],
    ["minMarketCap", recipe.minMarketCap],
  ])}`;
}

export async function fetchScreener(get: ApiGet, recipe: ScreenRecipe): Promise<ScreenAnswer> {
  const answer = await get(screenerPath(recipe));
  const body = typeof answer === "object" && answer !== null ? (answer as Record<string, unknown>) : {};
  return {
    rows: Array.isArray(body.rows) ? body.rows.map(cleanRow) : [],
    availability: typeof body.availability === "string" ? body.availability : null,
  };
}

export type ScreenState =
  | { status: "loading"; recipe: ScreenRecipe }
  | {
      status: "ready";
      recipe: ScreenRecipe;
      rows: ScreenAnswer["rows"];
      availability: string | null;
      receivedAt: number;
      guard: SessionGuard;
    }
  | { status: "failed"; recipe: ScreenRecipe; error: unknown };

export interface ScreenRunnerDeps {
  fetch: (recipe: ScreenRecipe) => Promise<ScreenAnswer>;
  captureGuard: () => SessionGuard;
  /** The signed-in user's id and role as one text, or null when signed out. */
  currentUser: () => string | null;
  onState: (state: ScreenState) => void;
  now: () => number;
}

export function createScreenRunner(deps: ScreenRunnerDeps) {
  let generation = 0;
  let disposed = false;

  return {
    run(recipe: ScreenRecipe): Promise<void> {
      generation += 1;
      const own = generation;
      const guard = deps.captureGuard();
      const user = deps.currentUser();
      const current = () => !disposed && own === generation;
      deps.onState({ status: "loading", recipe });
      return deps.fetch(recipe).then(
        (answer) => {
          if (!current() || deps.currentUser() !== user) return;
          try {
            guard();
          } catch {
            return;
          }
          deps.onState({ status: "ready", recipe, ...answer, receivedAt: deps.now(), guard });
        },
        (error: unknown) => {
          if (current()) deps.onState({ status: "failed", recipe, error });
        },
      );
    },
    dispose() {
      disposed = true;
    },
  };
}

export type ImportOutcome =
  | { kind: "imported"; recipe: ScreenRecipe }
  | { kind: "invalid" }
  | { kind: "unreadable" }
  | { kind: "superseded" };

export interface QueryFileLike {
  size: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

/** Reads a query file; `stillCurrent` fails once the view went or a newer import began. */
export async function importQueryFile(
  file: QueryFileLike,
  stillCurrent: () => boolean,
): Promise<ImportOutcome> {
  if (!stillCurrent()) return { kind: "superseded" };
  if (file.size > MAX_QUERY_FILE_BYTES) return { kind: "invalid" };
  let bytes: ArrayBuffer;
  try {
    bytes = await file.arrayBuffer();
  } catch {
    return stillCurrent() ? { kind: "unreadable" } : { kind: "superseded" };
  }
  if (!stillCurrent()) return { kind: "superseded" };
  try {
    return { kind: "imported", recipe: parseQueryFile(bytes) };
  } catch {
    return { kind: "invalid" };
  }
}
