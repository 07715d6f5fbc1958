export { ConnectivityBanner, RESTORED_BANNER_MS } from "./ConnectivityBanner";
export { startConnectivityListener, useConnectivityListener } from "./listener";
export {
  browserReportsOnline,
  type ConnectivityState,
  isLoopbackUrl,
  ONLINE_SETTLE_MS,
  selectIsOnline,
  useConnectivityStore,
} from "./store";
export {
  BANNER_TEXTS,
  type BannerTexts,
  CONNECTIVITY_TEXTS,
  type ConnectivityTexts,
  connectivityTexts,
  networkErrorMessage,
} from "./texts";
