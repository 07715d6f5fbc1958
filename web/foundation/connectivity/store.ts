import { create } from "zustand";
import { BuildEnv } from "../buildEnv";

/** Quiet time before a return to online is believed. */
export const ONLINE_SETTLE_MS = 1_500;

/** True for a URL whose host is this machine (localhost, 127.0.0.0/8, ::1). */
export function isLoopbackUrl(url: string): boolean {
  let host: string;
  try {
    host = new URL(url).hostname.toLowerCase().replace(/\.+$/, "");
  } catch {
    return false;
  }
  return (
    host === "localhost" ||
    host.endsWith(".localhost") ||
    host === "[::1]" ||
    /^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/.test(host)
  );
}

/*
 * The browser's online flag only says whether a non-loopback network interface is up. A service on
 * loopback (the local stand-in) is reachable without one, so its origin never counts as offline:
 * on a machine with only the loopback interface the flag may stay false for good, and every
 * request would be refused.
 */
const SERVICE_ON_LOOPBACK = isLoopbackUrl(BuildEnv.API_URL);

/** Whether the browser's opinion, as it bears on reaching the service, is "online". */
export function browserReportsOnline(): boolean {
  if (SERVICE_ON_LOOPBACK) return true;
  const flag = globalThis.navigator?.onLine;
  return typeof flag === "boolean" ? flag : true;
}

export interface ConnectivityState {
  isOnline: boolean;
  /** Set when the page comes back online after being offline; cleared by the banner. */
  wasOffline: boolean;
  /** Epoch ms of the last return to online (the load time at first). */
  lastOnlineAt: number;
  setOnline: (online: boolean) => void;
  clearWasOffline: () => void;
}

export const useConnectivityStore = create<ConnectivityState>()((set, get) => ({
  isOnline: browserReportsOnline(),
  wasOffline: false,
  lastOnlineAt: Date.now(),
  setOnline: (online) => {
    if (online === get().isOnline) return;
    if (online) set({ isOnline: true, wasOffline: true, lastOnlineAt: Date.now() });
    else set({ isOnline: false });
  },
  clearWasOffline: () => set({ wasOffline: false }),
}));

export const selectIsOnline = (state: ConnectivityState): boolean => state.isOnline;
