// The workspace shell's public names for the feature subsystems. The root (./AppShell) and the panel
// registry (./layout/panelRegistry) are imported by path: they import the features themselves.
export { inferAssetType, normalizeSymbol } from "./command/symbols";
export {
  ASSET_DRAG_TYPE,
  type AssetDragPayload,
  clearDraggedAsset,
  getDraggedAsset,
  isAssetDragActive,
  setAssetDragActive,
  setDraggedAsset,
} from "./layout/assetDrag";
export { lazyPanel, PanelLoading } from "./layout/lazyPanel";
export {
  type AssetRef,
  type AssetType,
  type OpenTabRecord,
  type PanelId,
  panelDescriptor,
} from "./layout/panelIds";
export { TAB_COMPONENTS } from "./layout/tabs";
export {
  type LayoutSaveIssue,
  onAssetTabOpened,
  type SidebarStates,
  useLayoutStore,
} from "./layout/useLayoutStore";
export { foldMarkProps } from "./rails/postureRules";
export { type ToastEvent, ToastHost, type ToastKind } from "./toasts/ToastHost";
