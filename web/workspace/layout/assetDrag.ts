// The asset drag channel: a module-level slot beside the drag data, because the web view may hide the
// drag data while a drag passes over the page.

export const ASSET_DRAG_TYPE = "application/zuvo-asset";
export const DRAGGING_CLASS = "zuvo-dockview-dragging";

/** What travels under ASSET_DRAG_TYPE, as JSON text. */
export interface AssetDragPayload {
  symbol: string;
  type: string;
  name: string;
}

let dragActive = false;
let draggedAsset: string | null = null;

export function setAssetDragActive(flag: boolean): void {
  dragActive = flag;
}

export function isAssetDragActive(): boolean {
  return dragActive;
}

export function setDraggedAsset(json: string): void {
  draggedAsset = json;
}

export function getDraggedAsset(): string | null {
  return draggedAsset;
}

export function clearDraggedAsset(): void {
  draggedAsset = null;
}

/** Everything a finished or abandoned drag leaves behind. */
export function clearAssetDragState(): void {
  setAssetDragActive(false);
  clearDraggedAsset();
  document.documentElement.classList.remove(DRAGGING_CLASS);
}

/** The payload parsed, or null when the text is not JSON {symbol, type, name}. */
export function parseAssetDragPayload(text: string | null): AssetDragPayload | null {
  if (!text) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== "object" || value === null) return null;
  const { symbol, type, name } = value as Record<string, unknown>;
  if (typeof symbol !== "string" || typeof type !== "string" || typeof name !== "string") return null;
  return { symbol, type, name };
}
