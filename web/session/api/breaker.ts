// Per-path circuit breaker: a path that keeps answering 401 is blocked for a while, longer each
// time, and the fourth block signs the user out. Paths are compared exactly, query included.
import { forceLogout } from "./authHooks";
import {
  AUTH_BLOCK_BASE_MS,
  AUTH_BLOCK_MAX_MS,
  AUTH_BLOCKS_BEFORE_LOGOUT,
  AUTH_STRIKE_LIMIT,
} from "./constants";

const strikes = new Map<string, number>();
const blockedUntil = new Map<string, number>();
const blocks = new Map<string, number>();

export function isPathBlocked(path: string): boolean {
  const until = blockedUntil.get(path);
  if (until === undefined) return false;
  if (Date.now() >= until) {
    blockedUntil.delete(path);
    strikes.delete(path);
    return false;
  }
  return true;
}

/** Length of the block with the given number (1 for the first). */
export function blockDurationMs(blockNumber: number): number {
  return Math.min(AUTH_BLOCK_BASE_MS * 2 ** (blockNumber - 1), AUTH_BLOCK_MAX_MS);
}

/** Counts a 401 answer on the path, before its refresh. */
export function recordAuthStrike(path: string): void {
  const count = (strikes.get(path) ?? 0) + 1;
  strikes.set(path, count);
  if (count < AUTH_STRIKE_LIMIT) return;
  const blockNumber = (blocks.get(path) ?? 0) + 1;
  blocks.set(path, blockNumber);
  blockedUntil.set(path, Date.now() + blockDurationMs(blockNumber));
  if (blockNumber >= AUTH_BLOCKS_BEFORE_LOGOUT) forceLogout();
}

export function clearAuthStrikes(path: string): void {
  strikes.delete(path);
  blockedUntil.delete(path);
  blocks.delete(path);
}

export function clearAllAuthStrikes(): void {
  strikes.clear();
  blockedUntil.clear();
  blocks.clear();
}
