// A lazily loaded module that cannot be fetched usually means a new deployment replaced the page's
// chunks: reload the page once to get the new ones. The flag lives in session storage so a chunk
// that stays missing reaches the error boundary instead of reloading forever. It is cleared once
// the module that failed has loaded (any module, when the failed load had no name), so each later
// deployment gets its own reload; another module loading meanwhile does not clear it, or a restored
// panel whose chunk stays missing would reload the page forever.

export const LAZY_RELOAD_KEY = "zuvo:lazy-reload-once";
/** The name of the module whose failed load set the flag ("" when it had none). */
export const LAZY_RELOAD_MODULE_KEY = "zuvo:lazy-reload-once-module";

const CHUNK_FAILURES = [/failed to fetch dynamically imported module/i, /importing a module script failed/i];

export function isModuleLoadFailure(error: unknown): boolean {
  return error instanceof TypeError && CHUNK_FAILURES.some((pattern) => pattern.test(error.message));
}

export interface ReloadOnceEnvironment {
  storage: () => Storage;
  reload: () => void;
}

const pageEnvironment: ReloadOnceEnvironment = {
  storage: () => window.sessionStorage,
  reload: () => window.location.reload(),
};

function readFlag(env: ReloadOnceEnvironment): string | null | undefined {
  try {
    return env.storage().getItem(LAZY_RELOAD_KEY);
  } catch {
    return undefined;
  }
}

/**
 * Loads a module (named by `options.module`, stable across deployments, e.g. a panel's scope); on
 * a failed module fetch reloads the page once and never settles. A second
 * failure while the reload is pending, any other failure, or a page without session storage
 * (where the reload could not be remembered) rejects with the original error.
 */
export async function loadWithReloadOnce<T>(
  load: () => Promise<T>,
  options: { module?: string } = {},
  env: ReloadOnceEnvironment = pageEnvironment,
): Promise<T> {
  const name = options.module ?? "";
  let loaded: T;
  try {
    loaded = await load();
  } catch (error) {
    const flag = readFlag(env);
    if (!isModuleLoadFailure(error) || flag === undefined || flag === "1") throw error;
    try {
      env.storage().setItem(LAZY_RELOAD_KEY, "1");
      env.storage().setItem(LAZY_RELOAD_MODULE_KEY, name);
    } catch {
      throw error;
    }
    env.reload();
    return new Promise<T>(() => {});
  }
  try {
    const storage = env.storage();
    const failed = storage.getItem(LAZY_RELOAD_MODULE_KEY);
    if (storage.getItem(LAZY_RELOAD_KEY) !== null && (!failed || failed === name)) {
      storage.removeItem(LAZY_RELOAD_KEY);
      storage.removeItem(LAZY_RELOAD_MODULE_KEY);
    }
  } catch {
    // Without session storage there is no flag to clear.
  }
  return loaded;
}
