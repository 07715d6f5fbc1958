// The service API client and the API session. Every module talks to the service through
// `apiClient`; the session store drives the session generation and installs the token hooks.
import { ApiClient } from "./client";

export { type ApiAuthHooks, authHooks, configureApiAuth, forceLogout } from "./authHooks";
export { isPathBlocked } from "./breaker";
export {
  ApiClient,
  type ApiClientEnvironment,
  type ApiDeleteOptions,
  type ApiRequestOptions,
  type ApiUploadOptions,
  JsonText,
} from "./client";
export { API_BASE_URL } from "./config";
export {
  AUTH_BLOCK_BASE_MS,
  AUTH_BLOCK_MAX_MS,
  AUTH_BLOCKS_BEFORE_LOGOUT,
  AUTH_LOGOUT_EVENT,
  AUTH_STRIKE_LIMIT,
  MAX_CONCURRENT_REQUESTS,
  NETWORK_RETRY_DELAYS_MS,
  REFRESH_DEBOUNCE_MS,
  SSE_MAX_ATTEMPTS,
  SSE_MAX_RETRY_AFTER_MS,
  SSE_RETRY_DELAY_MS,
  STALE_REFETCH_DELAY_MS,
  STALE_RESPONSE_MAX_AGE_MS,
} from "./constants";
export { deleteDeviceTokenRequest } from "./deviceToken";
export { ApiError, type ApiErrorBody, type ApiMethod, isAbortError, OfflineError } from "./errors";
export { refreshAccessToken } from "./refresh";
export {
  beginSessionHandover,
  captureSessionGuard,
  onApiSessionReset,
  resetApiSession,
  SESSION_CHANGED_ERROR,
  SESSION_CHANGED_MESSAGE,
  type SessionGuard,
  type SessionHandover,
  sessionGeneration,
} from "./session";
export type { StreamEvent } from "./sse";
export { type FetchFn, getHttpFetch, getSettledHttpFetch, X_CLIENT } from "./transport";

/** The one client of the page. */
export const apiClient = new ApiClient();
