// A forget request from the command palette, kept until the memory section takes it: the section's
// code may still be loading when the palette opens the settings tab.
import { create } from "zustand";
import { emitAppEvent } from "../../foundation/events";

export type MemoryForgetRequest = { all: true } | { symbol: string };

interface PendingForgetState {
  request: MemoryForgetRequest | null;
}

export const usePendingMemoryForget = create<PendingForgetState>()(() => ({ request: null }));

/** Keeps the request for a section that mounts later and tells a section that is already there. */
export function requestMemoryForget(request: MemoryForgetRequest): void {
  usePendingMemoryForget.setState({ request });
  emitAppEvent("zuvo:memory-forget", request);
}

/** The request once: a later mount does not see it again. */
export function takePendingMemoryForget(): MemoryForgetRequest | null {
  const { request } = usePendingMemoryForget.getState();
  if (request) usePendingMemoryForget.setState({ request: null });
  return request;
}
