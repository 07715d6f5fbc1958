// Page side of the native key-value store plugin: one function per store command, over `invoke`.
// A store is addressed by the resource id that `load` (or `getStore`) returns; values are JSON.
import { invoke, listen, type UnlistenFn } from "./invoke";

export type StoreRid = number;

/** Options of "plugin:store|load". */
export interface StoreLoadOptions {
  /** Save the file after every change (debounced on the native side). */
  autoSave?: boolean;
  /** Values a fresh or reset store starts with. */
  defaults?: Record<string, unknown>;
  /**
   * Keys whose (text) values the native store keeps protected at rest in this file; the page
   * always reads and writes them in the clear. See "Protected values" in README.md.
   */
  protectedKeys?: readonly string[];
}

const cmd = (name: string) => `plugin:store|${name}`;

export function load(path: string, options: StoreLoadOptions = {}): Promise<StoreRid> {
  return invoke<StoreRid>(cmd("load"), { path, options });
}

/** The resource id of a store already loaded for `path`, or null. */
export function getStore(path: string): Promise<StoreRid | null> {
  return invoke<StoreRid | null>(cmd("get_store"), { path });
}

/** [value, exists]; an absent key gives [null, false]. */
export function get(rid: StoreRid, key: string): Promise<[unknown, boolean]> {
  return invoke<[unknown, boolean]>(cmd("get"), { rid, key });
}

export function set(rid: StoreRid, key: string, value: unknown): Promise<void> {
  return invoke<void>(cmd("set"), { rid, key, value });
}

export function has(rid: StoreRid, key: string): Promise<boolean> {
  return invoke<boolean>(cmd("has"), { rid, key });
}

/** Removes `key`; true when it existed. */
export function remove(rid: StoreRid, key: string): Promise<boolean> {
  return invoke<boolean>(cmd("delete"), { rid, key });
}

/** Removes every key. */
export function clear(rid: StoreRid): Promise<void> {
  return invoke<void>(cmd("clear"), { rid });
}

/** Back to the load defaults. */
export function reset(rid: StoreRid): Promise<void> {
  return invoke<void>(cmd("reset"), { rid });
}

export function keys(rid: StoreRid): Promise<string[]> {
  return invoke<string[]>(cmd("keys"), { rid });
}

export function values(rid: StoreRid): Promise<unknown[]> {
  return invoke<unknown[]>(cmd("values"), { rid });
}

export function entries(rid: StoreRid): Promise<[string, unknown][]> {
  return invoke<[string, unknown][]>(cmd("entries"), { rid });
}

export function length(rid: StoreRid): Promise<number> {
  return invoke<number>(cmd("length"), { rid });
}

/** Re-reads the file, dropping changes not yet saved. */
export function reload(rid: StoreRid): Promise<void> {
  return invoke<void>(cmd("reload"), { rid });
}

/** Resolves when the file is written. */
export function save(rid: StoreRid): Promise<void> {
  return invoke<void>(cmd("save"), { rid });
}

/** Drops the page's handle ("plugin:resources|close"). */
export function close(rid: StoreRid): Promise<void> {
  return invoke<void>("plugin:resources|close", { rid });
}

/** The event the store plugin tells the page with where a store keeps its protected values. */
export const PROTECTION_EVENT = "store://protection";

/**
 * Where the native store keeps the protected values of a store loaded with `protectedKeys`:
 * sealed on disk; in memory while the keyring has not answered ("asking"; reason "keyringSilent"
 * once it has kept silent a few seconds); or in memory only, with the reason.
 */
export interface StoreProtection {
  path: string;
  state: "sealed" | "asking" | "memoryOnly";
  reason: "" | "keyringSilent" | "noKeyring" | "keyringRefused" | "noDataFolder";
}

const PROTECTION_STATES: readonly string[] = ["sealed", "asking", "memoryOnly"];
const PROTECTION_REASONS: readonly string[] = [
  "",
  "keyringSilent",
  "noKeyring",
  "keyringRefused",
  "noDataFolder",
];

function isStoreProtection(value: unknown): value is StoreProtection {
  if (value === null || typeof value !== "object") return false;
  const { path, state, reason } = value as Record<string, unknown>;
  return (
    typeof path === "string" &&
    typeof state === "string" &&
    PROTECTION_STATES.includes(state) &&
    typeof reason === "string" &&
    PROTECTION_REASONS.includes(reason)
  );
}

/** Calls `handler` with each report of the store plugin; resolves once listening. */
export function onProtection(handler: (report: StoreProtection) => void): Promise<UnlistenFn> {
  return listen<{ payload?: unknown }>(PROTECTION_EVENT, (event) => {
    if (isStoreProtection(event.payload)) handler(event.payload);
  });
}
