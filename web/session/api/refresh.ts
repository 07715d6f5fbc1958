// Token refresh: one per session generation at a time, skipped when one succeeded moments ago in
// the same generation. A refresh the service refuses signs the user out; a network failure does not.
import { IS_WEB_BUILD } from "../../foundation/platform";
import { refreshRequest } from "../auth/requests";
import { authHooks, forceLogout } from "./authHooks";
import { clearAllAuthStrikes } from "./breaker";
import { REFRESH_DEBOUNCE_MS } from "./constants";
import { captureSessionGuard, SESSION_CHANGED_ERROR, type SessionGuard, sessionGeneration } from "./session";

let inFlight: { generation: number; promise: Promise<boolean> } | null = null;
let lastSuccess: { generation: number; at: number } | null = null;

function servedOverHttps(): boolean {
  return typeof location !== "undefined" && location.protocol === "https:";
}

function statusOf(error: unknown): number | undefined {
  if (typeof error !== "object" || error === null) return undefined;
  const status = (error as { status?: unknown }).status;
  return typeof status === "number" ? status : undefined;
}

/** Resolves to true when fresh tokens are in place. */
export async function refreshAccessToken(guard: SessionGuard = captureSessionGuard()): Promise<boolean> {
  guard();
  const refreshGuard = captureSessionGuard();
  const generation = sessionGeneration();
  if (inFlight && inFlight.generation === generation) return inFlight.promise;
  if (
    lastSuccess &&
    lastSuccess.generation === generation &&
    Date.now() - lastSuccess.at < REFRESH_DEBOUNCE_MS
  ) {
    return true;
  }
  const promise = runRefresh(refreshGuard, generation);
  const entry = { generation, promise };
  inFlight = entry;
  const clear = () => {
    if (inFlight === entry) inFlight = null;
  };
  promise.then(clear, clear);
  return promise;
}

async function adopt(
  answer: Awaited<ReturnType<typeof refreshRequest>>,
  guard: SessionGuard,
  generation: number,
) {
  guard();
  await authHooks().onTokenRefreshed(answer.accessToken, answer.refreshToken, answer.user, guard);
  guard();
  clearAllAuthStrikes();
  lastSuccess = { generation, at: Date.now() };
}

/** Rethrows only a session change; every other failure is the caller's to classify. */
function rethrowSessionChange(error: unknown): void {
  if (error === SESSION_CHANGED_ERROR) throw error;
}

async function runRefresh(guard: SessionGuard, generation: number): Promise<boolean> {
  const refreshToken = authHooks().getRefreshToken();
  // On the web build over https the service reads its own cookie instead of a token.
  const cookieRefresh = !refreshToken && IS_WEB_BUILD && servedOverHttps();
  if (!refreshToken && !cookieRefresh) {
    if (!IS_WEB_BUILD) forceLogout();
    return false;
  }
  try {
    await adopt(await refreshRequest(refreshToken || null), guard, generation);
    return true;
  } catch (error) {
    rethrowSessionChange(error);
    if (statusOf(error) !== 401) return false;
  }
  // Refused: another window may have rotated the refresh token meanwhile.
  const rotated = authHooks().getRefreshToken();
  if (rotated && rotated !== refreshToken) {
    try {
      await adopt(await refreshRequest(rotated), guard, generation);
      return true;
    } catch (error) {
      rethrowSessionChange(error);
    }
  }
  forceLogout();
  return false;
}

export function resetRefreshForTests(): void {
  inFlight = null;
  lastSuccess = null;
}
