export { afterFirstPaint, FIRST_PAINT_WAIT_MS, type FramePacer, nextPaint } from "./firstPaint";
export { type LazyScreenOptions, lazyScreen } from "./lazyScreen";
export {
  CURRENT_PREFIX,
  LEGACY_KEYS,
  LEGACY_PREFIX,
  migrateLegacyStorageKeys,
  runBootStep,
} from "./migration";
export {
  isModuleLoadFailure,
  LAZY_RELOAD_KEY,
  loadWithReloadOnce,
  type ReloadOnceEnvironment,
} from "./reloadOnce";
export {
  ANDROID_WEB_HOST,
  type AppRoute,
  appRouteFromPath,
  type BootView,
  bootViewFor,
  isAppHost,
  PUBLIC_WEB_ORIGIN,
  WEB_APP_HOST,
} from "./routes";
export {
  installRejectionLogger,
  installViewportLock,
  installVisualViewportTracking,
  VIEWPORT_CONTENT,
} from "./viewport";
