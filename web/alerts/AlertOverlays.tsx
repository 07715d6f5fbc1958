// The root's alert overlays: the drawer and the composer opened by the in-page requests, and the
// triggered-alert toasts, whose click opens the drawer, and the desktop program's push cards.
import { useCallback, useEffect, useState } from "react";
import { onAppEvent } from "../foundation/events";
import { IS_MOBILE, IS_WEB_BUILD } from "../foundation/platform";
import { AlertComposer, type AlertComposerPrefill, MAX_MEMO_CHARS } from "./AlertComposer";
import { AlertsDrawer } from "./AlertsDrawer";
import { PushDock } from "./push/PushDock";
import { TriggeredAlertToasts } from "./TriggeredAlertToasts";

export interface AlertOverlayState {
  drawerOpen: boolean;
  openDrawer(): void;
  closeDrawer(): void;
  composer: (AlertComposerPrefill & { open: true }) | null;
  closeComposer(): void;
}

/** The prefill of a composer request: the fields of the right types, the memo cut to 200 characters. */
export function composerPrefill(detail: unknown): AlertComposerPrefill {
  const d = typeof detail === "object" && detail !== null ? (detail as Record<string, unknown>) : {};
  const prefill: AlertComposerPrefill = {};
  if (typeof d.symbol === "string") prefill.symbol = d.symbol;
  if (typeof d.operator === "string") prefill.operator = d.operator;
  if (typeof d.threshold === "number") prefill.threshold = d.threshold;
  if (typeof d.message === "string") prefill.message = d.message.slice(0, MAX_MEMO_CHARS);
  return prefill;
}

/** Listens for "zuvo:open-alert-composer" and "zuvo:open-alerts-drawer" while the root is mounted. */
export function useAlertOverlayRequests(): AlertOverlayState {
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [composer, setComposer] = useState<AlertOverlayState["composer"]>(null);
  useEffect(() => {
    const offComposer = onAppEvent("zuvo:open-alert-composer", (detail) =>
      setComposer({ ...composerPrefill(detail), open: true }),
    );
    const offDrawer = onAppEvent("zuvo:open-alerts-drawer", () => setDrawerOpen(true));
    return () => {
      offComposer();
      offDrawer();
    };
  }, []);
  return {
    drawerOpen,
    openDrawer: useCallback(() => setDrawerOpen(true), []),
    closeDrawer: useCallback(() => setDrawerOpen(false), []),
    composer,
    closeComposer: useCallback(() => setComposer(null), []),
  };
}

/** The toasts, the push cards, then the drawer, then the composer, in the root's overlay order. */
export function AlertOverlays({ state }: { state: AlertOverlayState }) {
  const { composer } = state;
  return (
    <>
      <TriggeredAlertToasts onOpenDrawer={state.openDrawer} />
      {IS_WEB_BUILD || IS_MOBILE ? null : <PushDock />}
      <AlertsDrawer open={state.drawerOpen} onClose={state.closeDrawer} />
      <AlertComposer
        open={composer !== null}
        onClose={state.closeComposer}
        initialSymbol={composer?.symbol}
        initialOperator={composer?.operator}
        initialThreshold={composer?.threshold}
        initialMessage={composer?.message}
      />
    </>
  );
}
