// The page's service-worker manager and install prompt.
import { analytics } from "../../telemetry";
import { BuildEnv } from "../buildEnv";
import { IS_ANDROID, IS_NATIVE_SHELL, IS_WEB_BUILD } from "../platform";
import { createServiceWorkerManager } from "./serviceWorker";

const manager = createServiceWorkerManager({
  window: typeof window === "undefined" ? undefined : window,
  isWebBuild: IS_WEB_BUILD,
  isNativeShell: IS_NATIVE_SHELL,
  isAndroid: IS_ANDROID,
  configDisabled: BuildEnv.ZUVO_SW_DISABLED,
  storage: () => window.localStorage,
  now: () => Date.now(),
  track: (event, meta) => analytics.track(event, meta),
});

export const manageServiceWorker = manager.manageServiceWorker;
export const canPromptPwaInstall = manager.canPromptPwaInstall;
export const promptPwaInstall = manager.promptPwaInstall;
export const dismissPwaInstall = manager.dismissPwaInstall;
export const subscribePwaInstall = manager.subscribe;
