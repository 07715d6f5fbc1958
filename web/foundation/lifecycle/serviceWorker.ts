// The web build's own service worker: registered at boot unless switched off or killed by the
// operators' kill file, checked again at most hourly when the page is shown; and the browser's
// install prompt on Android. Inside the desktop program none of this runs.
import { WEB_WORKER_SCRIPT } from "./workerScript";

export const KILL_FILE = "/zuvo-sw-kill.json";
export const WORKER_CACHE_PREFIX = "zuvo-";
export const SW_DISABLED_KEY = "zuvo_sw_disabled";
export const PWA_DISMISSED_KEY = "zuvo:pwa-install-dismissed";
export const KILL_CHECK_INTERVAL_MS = 3_600_000;

/** Whether a kill file's body asks for removal. */
export function isServiceWorkerKill(body: unknown): boolean {
  if (typeof body !== "object" || body === null || Array.isArray(body)) return false;
  const { kill, version } = body as { kill?: unknown; version?: unknown };
  return kill === true || version === "kill";
}

/** "application/json" or any "+json" type, parameters ignored. */
export function isJsonContentType(contentType: string | null): boolean {
  const type = (contentType ?? "").split(";")[0]?.trim().toLowerCase() ?? "";
  return type === "application/json" || type.endsWith("+json");
}

export interface SwSwitches {
  configDisabled: string | undefined;
  storedDisabled: string | null;
  search: string;
}

export const hasQuerySwitch = (search: string): boolean => new URLSearchParams(search).get("zuvo_sw") === "0";

export function isServiceWorkerDisabled({ configDisabled, storedDisabled, search }: SwSwitches): boolean {
  return (
    configDisabled === "true" ||
    configDisabled === "1" ||
    storedDisabled === "1" ||
    storedDisabled === "true" ||
    hasQuerySwitch(search)
  );
}

export interface RegistrationFacts {
  disabled: boolean;
  hasServiceWorker: boolean;
  isWebBuild: boolean;
  isNativeShell: boolean;
  userAgent: string;
}

export function shouldRegisterServiceWorker(facts: RegistrationFacts): boolean {
  if (facts.disabled || !facts.hasServiceWorker || !facts.isWebBuild || facts.isNativeShell) return false;
  return !/\bElectron\b/.test(facts.userAgent);
}

interface InstallPromptEvent extends Event {
  prompt(): Promise<void>;
  userChoice: Promise<{ outcome: string }>;
}

export interface ServiceWorkerEnv {
  window: Window | undefined;
  isWebBuild: boolean;
  isNativeShell: boolean;
  isAndroid: boolean;
  configDisabled: string | undefined;
  storage(): Pick<Storage, "getItem" | "setItem"> | null;
  now(): number;
  track(event: string, meta: Record<string, string>): void;
}

const readKey = (env: ServiceWorkerEnv, key: string): string | null => {
  try {
    return env.storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
};
const writeKey = (env: ServiceWorkerEnv, key: string, value: string) => {
  try {
    env.storage()?.setItem(key, value);
  } catch {
    // The switch then holds for this page only.
  }
};

/** Unregisters the web build's worker and deletes its caches; failures are swallowed. */
export async function removeWebWorker(win: Window): Promise<void> {
  // The worker keeps answering this page after it is unregistered: told first, it makes no cache
  // again, and deletes one it opened meanwhile.
  try {
    const controller = win.navigator.serviceWorker?.controller;
    if (controller?.scriptURL.includes(WEB_WORKER_SCRIPT)) controller.postMessage({ type: "ZUVO_SW_KILL" });
  } catch {
    // Unregistering and deleting below still run.
  }
  try {
    const registrations = (await win.navigator.serviceWorker?.getRegistrations()) ?? [];
    await Promise.all(
      registrations
        .filter((registration) =>
          [registration.active, registration.waiting, registration.installing].some((worker) =>
            worker?.scriptURL.includes(WEB_WORKER_SCRIPT),
          ),
        )
        .map((registration) => registration.unregister()),
    );
  } catch {
    // Nothing more to do without the worker interface.
  }
  try {
    const names = (await win.caches?.keys()) ?? [];
    await Promise.all(
      names.filter((name) => name.startsWith(WORKER_CACHE_PREFIX)).map((name) => win.caches.delete(name)),
    );
  } catch {
    // Storage refused: the caches stay until the browser drops them.
  }
}

/** Whether a fetched kill file asks for removal: a JSON success only (the page's HTML fallback never). */
export async function killFileAsksRemoval(response: Response): Promise<boolean> {
  if (!response.ok || !isJsonContentType(response.headers.get("content-type"))) return false;
  try {
    return isServiceWorkerKill(await response.json());
  } catch {
    return false;
  }
}

export function createServiceWorkerManager(env: ServiceWorkerEnv) {
  let deferredPrompt: InstallPromptEvent | null = null;
  const listeners = new Set<() => void>();
  const notify = () => {
    for (const listener of [...listeners]) listener();
  };

  const pwa = {
    canPromptPwaInstall: (displayMode: string): boolean =>
      env.isWebBuild &&
      env.isAndroid &&
      readKey(env, PWA_DISMISSED_KEY) !== "1" &&
      displayMode !== "standalone" &&
      deferredPrompt !== null,
    async promptPwaInstall(): Promise<string> {
      const prompt = deferredPrompt;
      if (!prompt) return "unavailable";
      await prompt.prompt();
      const { outcome } = await prompt.userChoice;
      env.track("pwa_install_prompt_result", { outcome });
      if (outcome === "accepted") env.track("pwa_installed", { source: "beforeinstallprompt" });
      deferredPrompt = null;
      notify();
      return outcome;
    },
    dismissPwaInstall(): void {
      writeKey(env, PWA_DISMISSED_KEY, "1");
      deferredPrompt = null;
      notify();
    },
    subscribe(listener: () => void): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };

  function manageServiceWorker(): () => void {
    const win = env.window;
    if (!win) return () => {};
    const search = win.location.search;
    const disabled = isServiceWorkerDisabled({
      configDisabled: env.configDisabled,
      storedDisabled: readKey(env, SW_DISABLED_KEY),
      search,
    });
    if (disabled) {
      if (hasQuerySwitch(search)) writeKey(env, SW_DISABLED_KEY, "1");
      void removeWebWorker(win);
      return () => {};
    }
    const facts: RegistrationFacts = {
      disabled,
      hasServiceWorker: "serviceWorker" in win.navigator,
      isWebBuild: env.isWebBuild,
      isNativeShell: env.isNativeShell,
      userAgent: win.navigator.userAgent,
    };
    if (!shouldRegisterServiceWorker(facts)) return () => {};

    let disposed = false;
    const onInstallPrompt = (event: Event) => {
      event.preventDefault();
      deferredPrompt = event as InstallPromptEvent;
      env.track("pwa_install_prompt_shown", { os: "android" });
      notify();
    };
    const onInstalled = () => {
      env.track("pwa_installed", { source: "appinstalled" });
      deferredPrompt = null;
      notify();
    };
    win.addEventListener("beforeinstallprompt", onInstallPrompt);
    win.addEventListener("appinstalled", onInstalled);

    let lastCheck: number | null = null;
    const killCheck = async (reason: "boot" | "periodic") => {
      if (disposed) return;
      if (reason === "periodic" && lastCheck !== null && env.now() - lastCheck < KILL_CHECK_INTERVAL_MS)
        return;
      lastCheck = env.now();
      let remove = false;
      try {
        remove = await killFileAsksRemoval(await win.fetch(KILL_FILE, { cache: "no-store" }));
      } catch {
        // A kill file that cannot be read asks for nothing.
      }
      if (remove) {
        await removeWebWorker(win);
        return;
      }
      if (reason !== "boot" || disposed) return;
      try {
        await win.navigator.serviceWorker.register(`/${WEB_WORKER_SCRIPT}`, { scope: "/" });
      } catch {
        // The page works without its worker.
      }
    };
    const onVisible = () => {
      if (win.document.visibilityState === "visible") void killCheck("periodic");
    };
    void killCheck("boot");
    win.document.addEventListener("visibilitychange", onVisible);

    return () => {
      disposed = true;
      win.removeEventListener("beforeinstallprompt", onInstallPrompt);
      win.removeEventListener("appinstalled", onInstalled);
      win.document.removeEventListener("visibilitychange", onVisible);
    };
  }

  return { manageServiceWorker, ...pwa };
}
