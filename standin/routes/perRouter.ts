// State shared by several route modules of one stand-in, made on first use, emptied on reset and
// rid of a deleted account's part.
import type { Router } from "../router";

export function perRouter<T extends { clear(): void; forget(userId: string): void }>(
  make: () => T,
): (router: Router) => T {
  const made = new WeakMap<Router, T>();
  return (router) => {
    let value = made.get(router);
    if (!value) {
      const fresh = make();
      made.set(router, fresh);
      router.onReset(() => fresh.clear());
      router.onUserDeleted((userId) => fresh.forget(userId));
      value = fresh;
    }
    return value;
  };
}
