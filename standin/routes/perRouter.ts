// State shared by several route modules of one stand-in, made on first use and emptied on reset.
import type { Router } from "../router";

export function perRouter<T extends { clear(): void }>(make: () => T): (router: Router) => T {
  const made = new WeakMap<Router, T>();
  return (router) => {
    let value = made.get(router);
    if (!value) {
      const fresh = make();
      made.set(router, fresh);
      router.onReset(() => fresh.clear());
      value = fresh;
    }
    return value;
  };
}
