// The heartbeat that lets the service count active devices: one ping when the root mounts, then
// one every five minutes while the window is visible. A hidden tick is skipped, not made up later.
import type { FetchFn } from "../session/api/transport";
import type { AnalyticsPlatform } from "./envelope";

export const SESSION_PING_INTERVAL_MS = 300_000;
export const SESSION_PING_PATH = "/sessions/ping";

export interface SessionPingDeps {
  transport: () => Promise<FetchFn>;
  baseUrl: string;
  deviceId: () => string | null;
  platform: AnalyticsPlatform;
  /** The signed-in session's access token, null while signed out. */
  accessToken: () => Promise<string | null>;
  isHidden?: () => boolean;
}

export interface SessionPing {
  pingSession(): Promise<void>;
  /** Pings at once and then every five minutes; returns the stop function. */
  startSessionPing(): () => void;
}

export function createSessionPing(deps: SessionPingDeps): SessionPing {
  const isHidden =
    deps.isHidden ?? (() => typeof document !== "undefined" && document.visibilityState === "hidden");

  async function pingSession(): Promise<void> {
    try {
      if (isHidden()) return;
      const deviceId = deps.deviceId();
      if (!deviceId) return;
      const headers: Record<string, string> = { "Content-Type": "application/json" };
      try {
        const token = await deps.accessToken();
        if (token) headers.Authorization = `Bearer ${token}`;
      } catch {
        // Pinged as a signed-out device.
      }
      const fetchFn = await deps.transport();
      await fetchFn(`${deps.baseUrl}${SESSION_PING_PATH}`, {
        method: "POST",
        headers,
        body: JSON.stringify({ deviceId, app: "zuvo_terminal", platform: deps.platform }),
      });
    } catch {
      // The next tick tries again.
    }
  }

  return {
    pingSession,
    startSessionPing() {
      void pingSession();
      const timer = setInterval(() => void pingSession(), SESSION_PING_INTERVAL_MS);
      return () => clearInterval(timer);
    },
  };
}
