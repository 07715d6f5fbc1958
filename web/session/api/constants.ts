// Numbers that shape the client's traffic. Times are in milliseconds.

export const MAX_CONCURRENT_REQUESTS = 8;
/** Waits before the 2nd and the 3rd attempt of a request that failed on the network. */
export const NETWORK_RETRY_DELAYS_MS: readonly number[] = [500, 1_000];
export const STALE_RESPONSE_MAX_AGE_MS = 45_000;
export const STALE_REFETCH_DELAY_MS = 7_500;
export const REFRESH_DEBOUNCE_MS = 5_000;
export const AUTH_STRIKE_LIMIT = 3;
export const AUTH_BLOCK_BASE_MS = 30_000;
export const AUTH_BLOCK_MAX_MS = 900_000;
export const AUTH_BLOCKS_BEFORE_LOGOUT = 4;

/** Retries of a stream after its first attempt. */
export const SSE_MAX_ATTEMPTS = 5;
export const SSE_RETRY_DELAY_MS = 3_000;
export const SSE_MAX_RETRY_AFTER_MS = 30_000;

export const AUTH_LOGOUT_EVENT = "zuvo:auth-logout";
