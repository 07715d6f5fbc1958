// Opens the alerts drawer for an alert the user clicked: from the launch address, or handed over
// by the web build's own worker while this page was open.
import { useEffect, useRef } from "react";
import { WEB_WORKER_SCRIPT } from "../../foundation/lifecycle/workerScript";
import { captureSessionGuard, onApiSessionReset } from "../../session/api";
import { useAuthStore } from "../../session/authStore";
import type { AlertRule } from "../types";
import { type AlertPushPayload, parseAlertRulePush } from "./alertPush";
import { takeLaunchAlert } from "./launchAlert";

export const HANDOFF_OPEN = "zuvo:alert-rule-open";
export const HANDOFF_ACCEPTED = "zuvo:alert-rule-accepted";

export interface HandoffMessage {
  payload: AlertPushPayload;
  port: MessagePort;
}

/** The alert of a worker message that has exactly the hand-off's shape and a reply port. */
export function readHandoffMessage(event: Pick<MessageEvent, "data" | "ports">): HandoffMessage | null {
  const { data } = event;
  if (typeof data !== "object" || data === null || Array.isArray(data)) return null;
  const keys = Object.keys(data);
  if (keys.length !== 2 || !keys.includes("type") || !keys.includes("data")) return null;
  const message = data as { type: unknown; data: unknown };
  if (message.type !== HANDOFF_OPEN) return null;
  const payload = parseAlertRulePush(message.data);
  const port = event.ports?.[0];
  return payload && port ? { payload, port } : null;
}

/** Whether the message came from this page's own web worker at "/". */
export function isOwnWebWorker(
  registration: Pick<ServiceWorkerRegistration, "active" | "scope"> | undefined,
  source: unknown,
  origin: string,
): boolean {
  const active = registration?.active;
  if (!active || source !== active) return false;
  return registration.scope === `${origin}/` && active.scriptURL === `${origin}/${WEB_WORKER_SCRIPT}`;
}

export interface AlertOpenHandoffDeps {
  getRule(id: string): Promise<Pick<AlertRule, "id" | "userId">>;
}

export function useAlertOpenHandoff(
  openDrawer: () => void,
  closeDrawer: () => void,
  deps: AlertOpenHandoffDeps,
): void {
  const open = useRef(openDrawer);
  const close = useRef(closeDrawer);
  open.current = openDrawer;
  close.current = closeDrawer;
  useEffect(() => onApiSessionReset(() => close.current()), []);

  const userId = useAuthStore((state) => (state.isAuthenticated ? (state.user?.id ?? null) : null));
  const isGuest = useAuthStore((state) => state.user?.role === "GUEST");
  const eligible = userId !== null && userId !== "" && !isGuest;
  const getRule = deps.getRule;

  useEffect(() => {
    if (!eligible) return;
    let mounted = true;
    const openIfOwned = async (payload: AlertPushPayload) => {
      try {
        const guard = captureSessionGuard();
        guard();
        const rule = await getRule(payload.ruleId);
        guard();
        if (mounted && rule.userId === userId && rule.id === payload.ruleId) open.current();
      } catch {
        // A rule that cannot be read, or another session's, opens nothing.
      }
    };
    const launch = takeLaunchAlert();
    if (launch) void openIfOwned(launch);

    const container = typeof navigator === "undefined" ? undefined : navigator.serviceWorker;
    if (!container) {
      return () => {
        mounted = false;
      };
    }
    const onMessage = async (event: MessageEvent) => {
      const message = readHandoffMessage(event);
      if (!message) return;
      try {
        const guard = captureSessionGuard();
        const registration = await container.getRegistration("/");
        guard();
        if (!mounted || !isOwnWebWorker(registration, event.source, window.location.origin)) return;
        message.port.postMessage(HANDOFF_ACCEPTED);
        await openIfOwned(message.payload);
      } catch {
        // Not answered: the worker brings the window to the front by itself.
      }
    };
    container.addEventListener("message", onMessage);
    return () => {
      mounted = false;
      container.removeEventListener("message", onMessage);
    };
  }, [eligible, userId, getRule]);
}
