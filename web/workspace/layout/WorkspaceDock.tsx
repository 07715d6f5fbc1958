// The dock itself: dockview with the panel registry, the tab headers, and the drag-and-drop rules.
import "dockview-react/dist/styles/dockview.css";
import "./dock.css";
import {
  type DockviewApi,
  type DockviewGroupDropLocation,
  type DockviewGroupPanel,
  type DockviewIDisposable,
  DockviewReact,
  type DockviewReadyEvent,
  type IDockviewPanelProps,
  type Position,
  themeDark,
} from "dockview-react";
import { type FunctionComponent, useCallback, useEffect, useRef } from "react";
import { isPhoneOverlay } from "../../foundation/device";
import { IS_MOBILE } from "../../foundation/platform";
import {
  ASSET_DRAG_TYPE,
  clearDraggedAsset,
  DRAGGING_CLASS,
  getDraggedAsset,
  isAssetDragActive,
  parseAssetDragPayload,
  setAssetDragActive,
  setDraggedAsset,
} from "./assetDrag";
import { assetFromParams } from "./panelIds";
import { PANEL_COMPONENTS } from "./panelRegistry";
import { DefaultTab, TAB_COMPONENTS, Watermark } from "./tabs";
import { forwardPointerDrag } from "./touchDragForward";
import { useLayoutStore } from "./useLayoutStore";

/** How many groups the dock may hold before a drop that would split it is refused. */
export function maxDockGroups(): number {
  if (useLayoutStore.getState().compactWebState !== null || isPhoneOverlay()) return 1;
  return IS_MOBILE ? 2 : 4;
}

export function dropCreatesGroup(kind: DockviewGroupDropLocation, position: Position): boolean {
  return kind === "edge" || (kind === "content" && position !== "center");
}

function dragData(event: DragEvent | PointerEvent): DataTransfer | null {
  return "dataTransfer" in event ? event.dataTransfer : null;
}

/**
 * An asset dropped on the dock from outside it (explorer, chat): its panel is activated, or added in
 * the group it was dropped on. The drag data wins over the channel; the channel is cleared either way.
 */
export function dropAsset(
  api: DockviewApi,
  dragText: string | null,
  group: DockviewGroupPanel | undefined,
): void {
  document.documentElement.classList.remove(DRAGGING_CLASS);
  const text = dragText || getDraggedAsset();
  clearDraggedAsset();
  setAssetDragActive(false);
  const payload = parseAssetDragPayload(text);
  if (!payload) return;
  const id = `${payload.type}-${payload.symbol}`;
  const existing = api.getPanel(id);
  if (existing) {
    existing.api.setActive();
    return;
  }
  api.addPanel({
    id,
    component: "asset",
    tabComponent: "assetTab",
    title: payload.symbol,
    params: { asset: payload },
    ...(group ? { position: { referenceGroup: group } } : {}),
  });
}

/** Registers the group limit, the asset drop and the asset drag source on a ready dock. */
export function registerDockDragAndDrop(api: DockviewApi): DockviewIDisposable[] {
  let stopForwarding: (() => void) | null = null;
  const refuseExtraGroup = (event: {
    kind: DockviewGroupDropLocation;
    position: Position;
    preventDefault(): void;
  }) => {
    if (dropCreatesGroup(event.kind, event.position) && api.groups.length >= maxDockGroups()) {
      event.preventDefault();
    }
  };
  return [
    api.onWillShowOverlay(refuseExtraGroup),
    api.onWillDrop(refuseExtraGroup),
    api.onUnhandledDragOver((event) => {
      if (isAssetDragActive()) event.accept();
    }),
    api.onDidDrop((event) => {
      dropAsset(api, dragData(event.nativeEvent)?.getData(ASSET_DRAG_TYPE) || null, event.group);
    }),
    api.onWillDragGroup(() => {
      document.documentElement.classList.add(DRAGGING_CLASS);
    }),
    api.onWillDragPanel((event) => {
      document.documentElement.classList.add(DRAGGING_CLASS);
      const asset = assetFromParams(event.panel.params);
      if (!asset) return;
      const json = JSON.stringify({ symbol: asset.symbol, type: asset.type, name: asset.name });
      const data = dragData(event.nativeEvent);
      if (data) {
        data.setData(ASSET_DRAG_TYPE, json);
        data.effectAllowed = "copyMove";
      }
      setDraggedAsset(json);
      setAssetDragActive(true);
      // A pointer-driven (touch) drag has no drag data: the watchlist's drop targets get it forwarded.
      stopForwarding?.();
      const native = event.nativeEvent;
      stopForwarding = "pointerId" in native ? forwardPointerDrag(native.pointerId, json) : null;
    }),
    { dispose: () => stopForwarding?.() },
  ];
}

const DOCK_COMPONENTS = PANEL_COMPONENTS as Record<string, FunctionComponent<IDockviewPanelProps>>;

export function WorkspaceDock() {
  const subscriptions = useRef<DockviewIDisposable[]>([]);

  useEffect(
    () => () => {
      for (const subscription of subscriptions.current) subscription.dispose();
      subscriptions.current = [];
    },
    [],
  );

  const onReady = useCallback((event: DockviewReadyEvent) => {
    for (const subscription of subscriptions.current) subscription.dispose();
    subscriptions.current = registerDockDragAndDrop(event.api);
    useLayoutStore.getState().setDockviewApi(event.api);
  }, []);

  return (
    <DockviewReact
      className="dockview-theme-zuvo"
      theme={themeDark}
      components={DOCK_COMPONENTS}
      tabComponents={TAB_COMPONENTS}
      defaultTabComponent={DefaultTab}
      watermarkComponent={Watermark}
      dndStrategy="auto"
      onReady={onReady}
    />
  );
}
