// A forget request from the command palette, kept until the memory section acts on it: the section's
// code may still be loading when the palette opens the settings tab, and React may render the
// section more than once (or mount it again) before its list is there.
import { create } from "zustand";
import { emitAppEvent } from "../../foundation/events";

export type MemoryForgetRequest = { all: true } | { symbol: string };

interface PendingForgetState {
  request: MemoryForgetRequest | null;
}

export const usePendingMemoryForget = create<PendingForgetState>()(() => ({ request: null }));

/** Keeps the request until a section acts on it and tells anyone listening at once. */
export function requestMemoryForget(request: MemoryForgetRequest): void {
  usePendingMemoryForget.setState({ request });
  emitAppEvent("zuvo:memory-forget", request);
}

/** Marks `request` as acted on, so a later mount does not see it again; a newer request stays. */
export function settlePendingMemoryForget(request: MemoryForgetRequest): void {
  if (usePendingMemoryForget.getState().request === request) {
    usePendingMemoryForget.setState({ request: null });
  }
}
