// Opening an asset's notes with prepared text: the asset tab is opened at once, the text is handed over
// when the asset view says its notes section can take it.
import type { DockviewApi, IDockviewPanel } from "dockview-react";
import { useEffect, useRef } from "react";
import { emitAppEvent, onAppEvent } from "../foundation/events";
import { inferAssetType, normalizeSymbol } from "./command/symbols";
import { assetPanelId } from "./layout/panelIds";
import { useLayoutStore } from "./layout/useLayoutStore";

interface QueuedNote {
  symbol: string;
  content: string | undefined;
  epoch: number;
  panelId: string;
  panel: IDockviewPanel;
}

function stillInPlace(api: DockviewApi | null, entry: QueuedNote): boolean {
  return api !== null && api.getPanel(entry.panelId) === entry.panel;
}

/** The root's note hand-off; `userId` is the signed-in user's id (a change discards pending requests). */
export function useNoteHandoff(userId: string | null): void {
  const queue = useRef<QueuedNote[]>([]);
  const epoch = useRef(0);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      queue.current = [];
    };
  }, []);

  // biome-ignore lint/correctness/useExhaustiveDependencies: the user's id change is the trigger itself.
  useEffect(() => {
    epoch.current += 1;
    queue.current = [];
  }, [userId]);

  useEffect(() => {
    const prune = (api: DockviewApi | null) => {
      queue.current = queue.current.filter((entry) => stillInPlace(api, entry));
    };

    const offOpen = onAppEvent("zuvo:open-asset-notes", (detail) => {
      if (typeof detail !== "object" || detail === null) return;
      const { symbol: rawSymbol, content } = detail as { symbol?: unknown; content?: unknown };
      if (typeof rawSymbol !== "string" || rawSymbol.trim() === "") return;
      if (content !== undefined && typeof content !== "string") return;
      const symbol = normalizeSymbol(rawSymbol.trim().toUpperCase());
      const type = inferAssetType(symbol);
      const layout = useLayoutStore.getState();
      layout.openAssetTab({ symbol, name: symbol, type });
      const api = useLayoutStore.getState().dockviewApi;
      const panelId = assetPanelId(type, symbol);
      const panel = api?.getPanel(panelId);
      if (!api || !panel) return;
      prune(api);
      queue.current.push({ symbol, content, epoch: epoch.current, panelId, panel });
      emitAppEvent("zuvo:asset-notes-readiness", { symbol, phase: "request" });
    });

    const offReady = onAppEvent("zuvo:asset-notes-readiness", (detail) => {
      if (typeof detail !== "object" || detail === null) return;
      const { symbol, phase } = detail as { symbol?: unknown; phase?: unknown };
      if (phase !== "ready" || typeof symbol !== "string") return;
      prune(useLayoutStore.getState().dockviewApi);
      const due = queue.current.filter((entry) => entry.symbol === symbol);
      queue.current = queue.current.filter((entry) => entry.symbol !== symbol);
      for (const entry of due) {
        requestAnimationFrame(() => {
          if (!mounted.current || entry.epoch !== epoch.current) return;
          if (!stillInPlace(useLayoutStore.getState().dockviewApi, entry)) return;
          emitAppEvent("zuvo:focus-asset-section", { symbol: entry.symbol, section: "notes" });
          emitAppEvent("zuvo:prefill-asset-note", { symbol: entry.symbol, content: entry.content ?? "" });
        });
      }
    });

    return () => {
      offOpen();
      offReady();
    };
  }, []);
}
