// The local-storage keys that hold one account's state. Each area adds its keys here beside where
// it defines them; every sign-out removes them all. An area's keys module must be imported by the
// application root's modules, so that its keys are known before anyone can sign out.

const keys = new Set<string>();

export function addAccountLocalKeys(...names: string[]): void {
  for (const name of names) keys.add(name);
}

/** The registered keys, in the order the areas added them. */
export function accountLocalKeys(): string[] {
  return [...keys];
}

/** Removes every account-local key; true when any of them existed. */
export function removeAccountLocalKeys(storage: Storage): boolean {
  let existed = false;
  for (const key of keys) {
    try {
      if (storage.getItem(key) !== null) existed = true;
      storage.removeItem(key);
    } catch {
      // Storage unavailable: nothing to remove.
    }
  }
  return existed;
}
