// The attribution token a "zuvo://attribution" link brought, kept until the attribution claim
// takes it: in memory and in local storage, so it survives a restart.

export const ATTRIBUTION_TOKEN_KEY = "zuvo:attribution-pending-token";

let pending: string | null = null;

function storage(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.localStorage;
  } catch {
    return null;
  }
}

export function storeAttributionToken(token: string): void {
  pending = token;
  try {
    storage()?.setItem(ATTRIBUTION_TOKEN_KEY, token);
  } catch {
    // Kept in memory for this page's life.
  }
}

export function peekAttributionToken(): string | null {
  if (pending !== null) return pending;
  try {
    return storage()?.getItem(ATTRIBUTION_TOKEN_KEY) ?? null;
  } catch {
    return null;
  }
}

/** The pending token, removed. */
export function takeAttributionToken(): string | null {
  const token = peekAttributionToken();
  pending = null;
  try {
    storage()?.removeItem(ATTRIBUTION_TOKEN_KEY);
  } catch {
    // Nothing more to remove.
  }
  return token;
}
