// Where the native store keeps the session's tokens, as it last told the page: sealed on disk, in
// memory while the keyring has not answered, or in memory only with the reason. The notices tell
// the user; the session store restores the session once the keyring answers late.
import { create } from "zustand";
import type { StoreProtection } from "../shell/store";

export type SessionKeeping = StoreProtection["state"] | "unknown";
export type SessionKeepReason = Exclude<StoreProtection["reason"], "">;

export interface SessionKeepingState {
  keeping: SessionKeeping;
  /** Why the session is not kept on disk now; null while it is (or nothing was told yet). */
  reason: SessionKeepReason | null;
  report: (protection: StoreProtection) => void;
}

export const useSessionKeepingStore = create<SessionKeepingState>()((set) => ({
  keeping: "unknown",
  reason: null,
  report: (protection) =>
    set({
      keeping: protection.state,
      reason: protection.state === "sealed" || protection.reason === "" ? null : protection.reason,
    }),
}));

/** The tokens can be read from disk now, where before they could not: a session may be there. */
export function becameSealed(now: SessionKeepingState, before: SessionKeepingState): boolean {
  return now.keeping === "sealed" && before.keeping !== "sealed" && before.keeping !== "unknown";
}

export const selectSessionKeepReason = (s: SessionKeepingState) => s.reason;
