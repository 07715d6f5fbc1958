// The update flow of the desktop program: the store the settings card and the application root
// use, and the banner.
export { isUpdaterNetworkError } from "./networkError";
export {
  createUpdaterStore,
  type UpdaterDeps,
  type UpdaterState,
  type UpdaterStatus,
  type UpdaterStore,
  updaterErrorMessage,
} from "./store";
export { UpdateBanner } from "./UpdateBanner";
export { useUpdaterStore } from "./useUpdaterStore";
