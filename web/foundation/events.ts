// The in-page event bus: named custom events on the window. Modules that must not import each other
// talk through it; a payload travels as the event's detail and a handler receives only that detail.
// Modules that dispatch or listen with the window's own methods share the same channel.

/** Events without a payload carry no detail; handlers receive null for them. */
type NoDetail = null;

export interface AssetMention {
  symbol: string;
  type?: string;
}

/** The events in use, by name, with the detail each carries. Each emitter's module defines its meaning. */
export interface AppEventMap {
  "zuvo:auth-logout": NoDetail;
  "zuvo:auth-succeeded": NoDetail;
  "zuvo:auth-deeplink-complete": NoDetail;
  "zuvo:auth-popup-closed": NoDetail;
  "open-auth-modal": { mode: "login" | "register" } | NoDetail;
  "close-auth-modal": NoDetail;
  /** A brokerage connection outcome, defined and checked by the brokerage module. */
  "brokerage-connect-callback": unknown;
  "zuvo:toast": { kind: "success" | "info" | "warn" | "error"; message: string; ttl?: number };
  "zuvo:repaint-panels": NoDetail;
  "zuvo:apply-template-layout": { layouts: unknown };
  "zuvo:onboarding-template-applied": { templateId: string; workspaceId: string | null };
  "zuvo:open-template-picker": Record<string, never>;
  "zuvo:open-create-workspace": Record<string, never>;
  "zuvo:switch-workspace": { name: string };
  "zuvo:workspace-saved": { id: string };
  "zuvo:scroll-to-tours": NoDetail;
  "zuvo:memory-forget": { all: true } | { symbol: string };
  "zuvo:focus-chat": { newTab?: boolean } | NoDetail;
  "zuvo:set-chat-persona": { persona: string };
  "zuvo:open-activity-detail": { activity: unknown } | { activityId: string };
  "zuvo:focus-dashboard-view": { view: string };
  "zuvo:focus-widget": { widget: string; symbol?: string; market?: string };
  "zuvo:scroll-to-widget": { id: string };
  "zuvo:open-insider-history": { name: string };
  "zuvo:focus-asset-section": { symbol: string; section: string };
  "zuvo:open-asset-notes": { symbol: string; content?: string };
  "zuvo:prefill-asset-note": { symbol: string; content: string };
  "zuvo:asset-notes-readiness": { symbol: string; phase: "request" | "ready" };
  "zuvo:open-asset": AssetMention;
  "zuvo:focus-search": Record<string, never>;
  "zuvo:open-watchlist-quickadd": { symbol?: string };
  "zuvo:open-alert-composer": { symbol?: string; operator?: string; threshold?: number; message?: string };
  "zuvo:open-alerts-drawer": Record<string, never>;
  /** The triggered alert rule, defined by the alerts module. */
  "zuvo:alert-rule-triggered": unknown;
  "zuvo-insets": NoDetail;
}

export type AppEventName = keyof AppEventMap;

type DetailArgs<K extends AppEventName> = null extends AppEventMap[K]
  ? [detail?: AppEventMap[K]]
  : [detail: AppEventMap[K]];

function currentWindow(): Window | undefined {
  return typeof window === "undefined" ? undefined : window;
}

/** Dispatches the event on the window; listeners run before this returns. Nothing happens without a window. */
export function emitAppEvent<K extends AppEventName>(name: K, ...detail: DetailArgs<K>): void;
export function emitAppEvent(name: string, detail?: unknown): void;
export function emitAppEvent(name: string, detail?: unknown): void {
  const target = currentWindow();
  if (!target || typeof CustomEvent !== "function") return;
  target.dispatchEvent(new CustomEvent(name, { detail }));
}

/** Calls handler(detail) for every event of that name; returns the function that removes exactly this listener. */
export function onAppEvent<K extends AppEventName>(
  name: K,
  handler: (detail: AppEventMap[K]) => void,
): () => void;
export function onAppEvent(name: string, handler: (detail: unknown) => void): () => void;
export function onAppEvent(name: string, handler: (detail: unknown) => void): () => void {
  const target = currentWindow();
  if (!target) return () => {};
  // A plain event (dispatched with the window's own methods) has no detail: the handler sees null.
  const listener = (event: Event) => handler(event instanceof CustomEvent ? event.detail : null);
  target.addEventListener(name, listener);
  return () => currentWindow()?.removeEventListener(name, listener);
}
