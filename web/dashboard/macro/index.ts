// The page's macro data and the poller every macro reader holds.
import { apiClient } from "../../session/api";
import { pollingHook } from "../polling";
import { normalizeMacroDashboard } from "./normalize";
import { createMacroPoller, createMacroStore } from "./store";

export const fetchMacroDashboard = async () =>
  normalizeMacroDashboard(await apiClient.get("/macro/dashboard"));

export const useMacroStore = createMacroStore({ fetchMacroDashboard, now: Date.now });

const poller = createMacroPoller({
  store: useMacroStore,
  now: Date.now,
  isHidden: () => typeof document !== "undefined" && document.visibilityState === "hidden",
  onVisibilityChange(listener) {
    document.addEventListener("visibilitychange", listener);
    return () => document.removeEventListener("visibilitychange", listener);
  },
  setInterval: (callback, ms) => setInterval(callback, ms),
  clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
});

/** Keeps the macro poller running while the calling component is mounted. */
export const useMacroPolling: () => void = pollingHook(poller);
