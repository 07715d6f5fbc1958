// The dashboard's grid host: picks the breakpoint from the measured width, shows the saved
// arrangement (merged with widgets it does not know), saves every accepted change, and draws each
// widget in its frame. Dragging, resizing and placement are react-grid-layout's.

import { type Compactor, GridLayout, type Layout } from "react-grid-layout";
import { errorMessage } from "../../foundation/errors";
import "react-grid-layout/css/styles.css";
import "./grid.css";
import {
  memo,
  type Ref,
  useCallback,
  useEffect,
  useImperativeHandle,
  useMemo,
  useRef,
  useState,
} from "react";
import { isNarrowTouchLayout } from "../../foundation/device";
import { onAppEvent } from "../../foundation/events";
import { IS_MOBILE } from "../../foundation/platform";
import { useContainerWidth } from "../../foundation/ui";
import { logWarn } from "../log";
import { chooseArrangement, saveArrangement } from "./arrangement";
import {
  acceptLayoutChange,
  buildDefaultLayouts,
  type DashboardLayouts,
  GRID_COLUMNS,
  GRID_MARGIN,
  GRID_PADDING,
  mergeMissingWidgets,
  parseLayouts,
  pickBreakpoint,
  ROW_HEIGHT,
  resolveCollisions,
  stackForPhone,
  visibleIds,
  type WidgetLayoutItem,
  withoutWidget,
  withWidget,
} from "./layouts";
import { type GridStorage, isNewWidget, markShippedSeen, readShippedSeen } from "./storage";
import type { WidgetDefinition, WidgetGridHandle } from "./types";
import { DRAG_HANDLE_CLASS, NO_DRAG_CLASS, WidgetFrame } from "./WidgetFrame";
import { type DashboardWorkspace, NO_WORKSPACE } from "./workspace";

/** Items move down past what they overlap and never up, so the user's gaps stay. */
const pushDownCompactor: Compactor = {
  type: null,
  allowOverlap: false,
  compact: (layout) => resolveCollisions(layout),
};

export interface WidgetGridProps {
  widgets: readonly WidgetDefinition[];
  locked?: boolean;
  onWidgetMoved?: () => void;
  onWidgetRemoved?: (id: string) => void;
  workspace?: DashboardWorkspace;
  storage?: GridStorage | null;
  now?: () => number;
  ref?: Ref<WidgetGridHandle>;
}

const pageStorage = (): GridStorage | null => {
  try {
    return typeof window === "undefined" ? null : window.localStorage;
  } catch {
    return null;
  }
};

const snapshotKey = (workspace: DashboardWorkspace) =>
  `${workspace.activeId() ?? ""}\u0000${JSON.stringify(workspace.dashboardLayout() ?? null)}`;

function WidgetGridView({
  widgets,
  locked = false,
  onWidgetMoved,
  onWidgetRemoved,
  workspace = NO_WORKSPACE,
  storage: storageProp,
  now = Date.now,
  ref,
}: WidgetGridProps) {
  const storage = storageProp === undefined ? pageStorage() : storageProp;
  const widgetsRef = useRef(widgets);
  widgetsRef.current = widgets;
  const [layouts, setLayouts] = useState<DashboardLayouts>(() =>
    chooseArrangement(workspace, storage, widgets),
  );
  const layoutsRef = useRef(layouts);
  layoutsRef.current = layouts;
  const [seen, setSeen] = useState(() => readShippedSeen(storage));
  const { width, ref: containerRef } = useContainerWidth();
  const narrowTouch = isNarrowTouchLayout();
  const breakpoint = pickBreakpoint(width, narrowTouch);
  const dragEnabled = !locked && breakpoint !== "xs";
  // The workspace snapshot the grid last wrote or read; a change to anything else comes from another hand.
  const knownSnapshot = useRef(snapshotKey(workspace));

  const store = useCallback(
    (next: DashboardLayouts) => {
      setLayouts(next);
      try {
        saveArrangement(workspace, storage, next);
      } catch (error) {
        logWarn("dashboard", "layout could not be saved", errorMessage(error));
      }
      knownSnapshot.current = snapshotKey(workspace);
    },
    [workspace, storage],
  );

  useEffect(() => {
    const reload = () => {
      const key = snapshotKey(workspace);
      if (key === knownSnapshot.current) return;
      knownSnapshot.current = key;
      setLayouts(chooseArrangement(workspace, storage, widgetsRef.current));
    };
    reload();
    return workspace.subscribe(reload);
  }, [workspace, storage]);

  // A widget that joins the list while the grid is up (a new pin) gets its cell below the rest.
  const knownIds = useRef(new Set(widgets.map((widget) => widget.id)));
  useEffect(() => {
    const joined = widgets.filter((widget) => !knownIds.current.has(widget.id));
    knownIds.current = new Set(widgets.map((widget) => widget.id));
    if (joined.length === 0) return;
    const merged = mergeMissingWidgets(layoutsRef.current, joined);
    if (merged.lg !== layoutsRef.current.lg) store(merged);
  }, [widgets, store]);

  useEffect(
    () =>
      onAppEvent("zuvo:apply-template-layout", (detail) => {
        if (workspace.activeId() !== null) return;
        const applied = parseLayouts(detail?.layouts);
        if (applied) setLayouts(applied);
      }),
    [workspace],
  );

  useImperativeHandle(
    ref,
    () => ({
      resetLayout: () => store(buildDefaultLayouts(widgetsRef.current)),
      hideWidget: (id) => store(withoutWidget(layoutsRef.current, id)),
      showWidget: (id) => {
        const widget = widgetsRef.current.find((candidate) => candidate.id === id);
        const next = widget ? withWidget(layoutsRef.current, widget) : null;
        if (next) store(next);
      },
      getVisibleIds: () => visibleIds(layoutsRef.current),
    }),
    [store],
  );

  const onLayoutChange = useCallback(
    (reported: Layout) => {
      const next = acceptLayoutChange(layoutsRef.current, breakpoint, reported as WidgetLayoutItem[]);
      if (next) store(next);
    },
    [breakpoint, store],
  );

  const onSeen = useCallback(
    (date: string) => {
      markShippedSeen(storage, date);
      setSeen(readShippedSeen(storage));
    },
    [storage],
  );

  const onRemove = useCallback(
    (widget: WidgetDefinition) => {
      if (widget.onRemove) widget.onRemove();
      else store(withoutWidget(layoutsRef.current, widget.id));
      onWidgetRemoved?.(widget.id);
    },
    [store, onWidgetRemoved],
  );

  const shown = useMemo(() => {
    const ids = new Set(visibleIds(layouts));
    return ids.size === 0 ? widgets : widgets.filter((widget) => ids.has(widget.id));
  }, [layouts, widgets]);

  const gridLayout = useMemo(
    () => (breakpoint === "xs" ? stackForPhone(layouts) : layouts[breakpoint]),
    [breakpoint, layouts],
  );
  const gridConfig = useMemo(
    () => ({
      cols: GRID_COLUMNS[breakpoint],
      rowHeight: ROW_HEIGHT,
      margin: IS_MOBILE ? GRID_MARGIN.mobile : GRID_MARGIN.desktop,
      containerPadding: IS_MOBILE ? GRID_PADDING.mobile : GRID_PADDING.desktop,
    }),
    [breakpoint],
  );
  const dragConfig = useMemo(
    () => ({ enabled: dragEnabled, handle: `.${DRAG_HANDLE_CLASS}`, cancel: `.${NO_DRAG_CLASS}` }),
    [dragEnabled],
  );
  const resizeConfig = useMemo(() => ({ enabled: dragEnabled }), [dragEnabled]);
  const moved = useCallback(() => onWidgetMoved?.(), [onWidgetMoved]);
  // The badges' clock: read when the widgets or the acknowledged date change, not on every render.
  // biome-ignore lint/correctness/useExhaustiveDependencies: widgets and seen are the moments to look again.
  const nowMs = useMemo(() => now(), [now, widgets, seen]);

  return (
    <div
      ref={containerRef}
      className="h-full overflow-x-hidden overflow-y-auto"
      data-grid-breakpoint={breakpoint}
    >
      {width > 0 && (
        <GridLayout
          width={width}
          layout={gridLayout}
          gridConfig={gridConfig}
          dragConfig={dragConfig}
          resizeConfig={resizeConfig}
          compactor={pushDownCompactor}
          autoSize
          onLayoutChange={onLayoutChange}
          onDragStop={moved}
          onResizeStop={moved}
        >
          {shown.map((widget, index) => (
            <div
              key={widget.id}
              data-widget-id={widget.id}
              {...(index === 0 ? { "data-onboarding": "dashboard-widget" } : {})}
            >
              <WidgetFrame
                widget={widget}
                removable={!locked}
                dragEnabled={dragEnabled}
                isNew={isNewWidget(widget.shippedIn, seen, nowMs)}
                onSeen={onSeen}
                onRemove={onRemove}
              />
            </div>
          ))}
        </GridLayout>
      )}
    </div>
  );
}

/** A parent re-render with the same widgets and flags (a prices merge) does not touch the grid. */
export const WidgetGrid = memo(WidgetGridView);
