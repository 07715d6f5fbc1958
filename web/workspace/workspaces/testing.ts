// Test helpers: a storage in memory that can be told to refuse writes, and a store built on it.
import { createWorkspaceStore, type WorkspaceStorage, type WorkspaceStoreHandle } from "./store";

export class MemoryStorage implements WorkspaceStorage {
  readonly values = new Map<string, string>();
  failWrites = false;

  constructor(initial: Record<string, string> = {}) {
    for (const [key, value] of Object.entries(initial)) this.values.set(key, value);
  }

  getItem(key: string): string | null {
    return this.values.get(key) ?? null;
  }

  setItem(key: string, value: string): void {
    if (this.failWrites) throw new Error("quota exceeded");
    this.values.set(key, value);
  }

  removeItem(key: string): void {
    if (this.failWrites) throw new Error("storage refused");
    this.values.delete(key);
  }
}

export interface TestWorkspaceStore extends WorkspaceStoreHandle {
  storage: MemoryStorage;
  capToasts: number[];
  logout: () => void;
  clock: { now: number };
}

export function testWorkspaceStore(initial: Record<string, string> = {}, now = 1_000): TestWorkspaceStore {
  const storage = new MemoryStorage(initial);
  const capToasts: number[] = [];
  const clock = { now };
  let onLogout: () => void = () => {};
  const handle = createWorkspaceStore({
    storage: () => storage,
    now: () => clock.now,
    capExceeded: (limit) => capToasts.push(limit),
    onLogout: (listener) => {
      onLogout = listener;
      return () => {
        onLogout = () => {};
      };
    },
  });
  return { ...handle, storage, capToasts, clock, logout: () => onLogout() };
}
