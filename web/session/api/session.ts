// The API session generation. Every sign-in, sign-out and hand-over moves it on; a guard captured
// under an earlier generation throws, so work begun for one session never writes into the next.
import { authHooks } from "./authHooks";
import { clearAllAuthStrikes } from "./breaker";
import { forgetSessionRequests } from "./requestState";

/** Throws to cancel work whose session has gone. */
export type SessionGuard = () => void;

export const SESSION_CHANGED_MESSAGE = "Authentication session changed";

/** An abort-type error: callers that ignore aborts ignore this too. */
export const SESSION_CHANGED_ERROR: Error = new DOMException(SESSION_CHANGED_MESSAGE, "AbortError");

let generation = 0;
let pendingHandover: number | null = null;
const resetListeners = new Set<(previousAccessToken: string | null) => void>();

export function sessionGeneration(): number {
  return generation;
}

/**
 * A guard for work that belongs to the current session. It throws SESSION_CHANGED_ERROR once the
 * generation moved on, or at once when a hand-over was pending at capture; otherwise it runs the
 * callback (which may throw in its turn).
 */
export function captureSessionGuard(callback?: () => void): SessionGuard {
  const captured = generation;
  const duringHandover = pendingHandover !== null;
  return () => {
    if (duringHandover || generation !== captured) throw SESSION_CHANGED_ERROR;
    callback?.();
  };
}

/** Ends the current API session: listeners hear the old token, then nothing old survives. */
export function resetApiSession(): SessionGuard {
  const previousAccessToken = authHooks().getAccessToken();
  for (const listener of [...resetListeners]) {
    try {
      listener(previousAccessToken);
    } catch (error) {
      console.error("[api] session reset listener failed", error);
    }
  }
  generation += 1;
  pendingHandover = null;
  clearAllAuthStrikes();
  forgetSessionRequests();
  return captureSessionGuard();
}

export interface SessionHandover {
  /** Passes for the hand-over's own work while the new session is being put in place. */
  assertSession: SessionGuard;
  /** Ends the hand-over, unless a newer one has begun. */
  settle(): void;
}

/** Resets the session and cancels whatever else starts until the hand-over settles. */
export function beginSessionHandover(): SessionHandover {
  const assertSession = resetApiSession();
  const handover = generation;
  pendingHandover = handover;
  return {
    assertSession,
    settle: () => {
      if (pendingHandover === handover) pendingHandover = null;
    },
  };
}

/** Adds a listener called with the access token current just before each reset. */
export function onApiSessionReset(listener: (previousAccessToken: string | null) => void): () => void {
  resetListeners.add(listener);
  return () => {
    resetListeners.delete(listener);
  };
}

export function resetSessionForTests(): void {
  generation = 0;
  pendingHandover = null;
  resetListeners.clear();
}
