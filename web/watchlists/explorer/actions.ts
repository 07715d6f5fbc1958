// What an asset row does: open its tab, hand it to the chat, ask for a price alert, copy its symbol.
import { useChatStore } from "../../chat";
import { emitAppEvent } from "../../foundation/events";
import {
  ASSET_DRAG_TYPE,
  type AssetRef,
  clearDraggedAsset,
  setAssetDragActive,
  setDraggedAsset,
  useLayoutStore,
} from "../../workspace";

export function openAsset(asset: AssetRef): void {
  useLayoutStore.getState().openAssetTab({ symbol: asset.symbol, name: asset.name, type: asset.type });
}

/** Adds the assets as chat chips and opens the chat rail when it is folded. */
export function analyzeWithAi(assets: readonly AssetRef[]): void {
  const chat = useChatStore.getState();
  for (const a of assets) chat.addContext({ symbol: a.symbol, type: a.type, name: a.name });
  const layout = useLayoutStore.getState();
  if (layout.chatCollapsed) layout.toggleChat();
}

export function openAlertComposer(symbol: string): void {
  emitAppEvent("zuvo:open-alert-composer", { symbol });
}

export function copySymbol(symbol: string): void {
  navigator.clipboard?.writeText(symbol).catch(() => {
    // A refused clipboard write changes nothing.
  });
}

/** Puts the asset on the drag data and into the drag channel the dock and the pane read. */
export function startAssetDrag(event: React.DragEvent, asset: AssetRef): void {
  const json = JSON.stringify({ symbol: asset.symbol, type: asset.type, name: asset.name });
  event.dataTransfer.setData(ASSET_DRAG_TYPE, json);
  event.dataTransfer.effectAllowed = "copyMove";
  setDraggedAsset(json);
  setAssetDragActive(true);
}

export function endAssetDrag(): void {
  setAssetDragActive(false);
  clearDraggedAsset();
}
