// The dashboard dock panel: keeps the data timers alive, shows the grid of widgets with its footer,
// and answers the focus events of the command palette and other panels.
import { Loader2 } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { onAppEvent } from "../foundation/events";
import { formatClockTime, formatTimeAgo } from "../foundation/format";
import { useLocaleStore, useT } from "../foundation/i18n";
import { ErrorRetry } from "../foundation/ui";
import { analytics, type WidgetInteraction, widgetInteractionProps } from "../telemetry";
import { useLayoutStore } from "../workspace";
import { useAppConfigStore } from "../workspace/appConfig";
import { dashboardWorkspace, useActiveWorkspace } from "../workspace/workspaces/pageStore";
import { DashboardSettingsMenu } from "./DashboardSettingsMenu";
import type { WidgetDefinition, WidgetGridHandle } from "./grid/types";
import { WidgetGrid } from "./grid/WidgetGrid";
import { useDashboardPolling, useDashboardStore } from "./index";
import { MarketStatusBar } from "./markets/MarketStatusBar";
import { activePins, useDashboardPinsStore } from "./pins";
import { pinWidgets } from "./pins/widgets";
import { buildDashboardWidgets, keepIdentity, WIDGET_REGISTRY } from "./registry";
import {
  selectDashboardData,
  selectDashboardError,
  selectDashboardLoading,
  selectLastUpdated,
} from "./store";
import { TickerTape } from "./tape/TickerTape";

export const FLASH_CLASS = "zuvo-cmdk-flash";
export const SPOTLIGHT_CLASS = "widget-spotlight";
export const FLASH_MS = 1_500;
export const SPOTLIGHT_MS = 3_000;

/** The cell a "zuvo:focus-widget" name points at. */
const FOCUS_WIDGETS: Readonly<Record<string, string>> = {
  "energy-panel": "energy-panel",
  "onchain-panel": "onchain-panel",
  movers: "movers",
  indices: "indices",
  "short-volume": "short-volume",
  "morning-brief-inline": "morning-brief-inline",
  "sector-heatmap": "tv-widgets",
  insider: "insider-activity",
};

const cellOf = (id: string) => document.querySelector<HTMLElement>(`[data-widget-id="${CSS.escape(id)}"]`);

/** Marks a cell for a while; the pending removals are cleared with the panel. */
function useHighlighter() {
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());
  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending) clearTimeout(timer);
      pending.clear();
    };
  }, []);
  return useCallback((id: string, block: ScrollLogicalPosition, className: string, ms: number) => {
    const cell = cellOf(id);
    if (!cell) return;
    cell.scrollIntoView?.({ behavior: "smooth", block });
    cell.classList.add(className);
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      cell.classList.remove(className);
    }, ms);
    timers.current.add(timer);
  }, []);
}

function StatusText({ loading, lastUpdated }: { loading: boolean; lastUpdated: number | null }) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  if (loading) return <span>{t("dashboard.status.refreshing")}</span>;
  if (lastUpdated === null) return null;
  return (
    <span title={t("dashboard.status.updated", { time: formatTimeAgo(lastUpdated, locale) })}>
      {t("dashboard.status.updated", { time: formatClockTime(lastUpdated) })}
    </span>
  );
}

export function DashboardPanel() {
  useDashboardPolling();
  const data = useDashboardStore(selectDashboardData);
  const loading = useDashboardStore(selectDashboardLoading);
  const error = useDashboardStore(selectDashboardError);
  const lastUpdated = useDashboardStore(selectLastUpdated);
  const t = useT();
  const [locked, setLocked] = useState(false);
  const grid = useRef<WidgetGridHandle>(null);
  const highlight = useHighlighter();

  // One usage summary per visit: the counters below, the visible widgets and the chart tab shown.
  const activeTab = useRef("heatmap");
  // The grid's handle outlives its ref, which is already cleared when the summary goes out at unmount.
  const lastGrid = useRef<WidgetGridHandle | null>(null);
  useEffect(() => {
    if (grid.current) lastGrid.current = grid.current;
  });
  const summary = analytics.useSessionSummary("dashboard", () => ({
    widgetCount: (grid.current ?? lastGrid.current)?.getVisibleIds().length ?? previous.current.length,
    activeTab: activeTab.current,
  }));
  const onTabChange = useCallback(
    (tab: string) => {
      activeTab.current = tab;
      summary.bump("tab_switched");
    },
    [summary],
  );

  // The pins shown are the active workspace's list when it keeps one, else all of them.
  const allPins = useDashboardPinsStore((state) => state.pins);
  const listed = useActiveWorkspace()?.snapshot.pinnedWidgetIds;
  const removers = useRef(new Map<string, () => void>());
  const pins = useMemo(() => {
    const removerOf = (pinId: string) => {
      let remove = removers.current.get(pinId);
      if (!remove) {
        remove = () => useDashboardPinsStore.getState().removePin(pinId);
        removers.current.set(pinId, remove);
      }
      return remove;
    };
    return pinWidgets(activePins(allPins, listed ? new Set(listed) : undefined), removerOf);
  }, [allPins, listed]);

  const previous = useRef<readonly WidgetDefinition[]>([]);
  const optionsFlowEnabled = useAppConfigStore((s) => s.optionsFlowEnabled);
  const widgets = useMemo(() => {
    if (data === null) return previous.current;
    previous.current = keepIdentity(
      previous.current,
      buildDashboardWidgets(data, pins, t, onTabChange, { optionsFlowEnabled }),
    );
    return previous.current;
  }, [data, pins, t, onTabChange, optionsFlowEnabled]);

  const onWidgetMoved = useCallback(() => summary.bump("widget_moved"), [summary]);
  const onWidgetToggled = useCallback(
    (id: string, change: WidgetInteraction) => {
      summary.bump(change === "added" ? "widget_added" : "widget_removed");
      const pinned = !WIDGET_REGISTRY.some((entry) => entry.id === id);
      analytics.emit("dashboard", "widget_interacted", widgetInteractionProps(pinned ? "pin" : id, change));
    },
    [summary],
  );
  const toggleLock = useCallback(() => setLocked((on) => !on), []);
  const resetLayout = useCallback(() => grid.current?.resetLayout(), []);
  const onWidgetRemoved = useCallback((id: string) => onWidgetToggled(id, "removed"), [onWidgetToggled]);

  useEffect(() => {
    const offView = onAppEvent("zuvo:focus-dashboard-view", (detail) => {
      const view = detail?.view;
      if (view === "dashboard") return;
      if (view === "world-equity" || view === "world-equity-index")
        highlight("indices", "start", FLASH_CLASS, FLASH_MS);
      else if (view === "economic-calendar") highlight("economic-events", "start", FLASH_CLASS, FLASH_MS);
      else if (view === "earnings") useLayoutStore.getState().openEarningsCalendarTab();
      else if (view === "portfolio") useLayoutStore.getState().openPortfolioTab();
      else console.warn("[CommandPalette] Unknown dashboard view:", view);
    });
    const offWidget = onAppEvent("zuvo:focus-widget", (detail) => {
      const target = detail?.widget === undefined ? undefined : FOCUS_WIDGETS[detail.widget];
      if (target) highlight(target, "start", FLASH_CLASS, FLASH_MS);
    });
    const offScroll = onAppEvent("zuvo:scroll-to-widget", (detail) => {
      if (typeof detail?.id === "string") highlight(detail.id, "center", SPOTLIGHT_CLASS, SPOTLIGHT_MS);
    });
    return () => {
      offView();
      offWidget();
      offScroll();
    };
  }, [highlight]);

  if (data === null) {
    if (error !== null && !loading) {
      return (
        <ErrorRetry
          className="h-full"
          testId="dashboard-error"
          onRetry={() => void useDashboardStore.getState().fetchDashboard()}
        />
      );
    }
    return (
      <div className="flex h-full items-center justify-center" data-testid="dashboard-loading">
        <Loader2 size={20} className="animate-spin text-zinc-500" aria-hidden="true" />
      </div>
    );
  }

  return (
    <div className="flex h-full flex-col" data-testid="dashboard-panel">
      <MarketStatusBar />
      <TickerTape />
      <div className="min-h-0 flex-1">
        <WidgetGrid
          ref={grid}
          widgets={widgets}
          locked={locked}
          onWidgetMoved={onWidgetMoved}
          onWidgetRemoved={onWidgetRemoved}
          workspace={dashboardWorkspace}
        />
      </div>
      <footer className="flex h-6 shrink-0 items-center justify-between border-t border-zinc-800 px-2 text-[10px] text-zinc-500">
        <DashboardSettingsMenu
          grid={grid}
          widgets={widgets}
          locked={locked}
          onToggleLock={toggleLock}
          onReset={resetLayout}
          onWidgetToggled={onWidgetToggled}
        />
        <span data-testid="dashboard-status">
          <StatusText loading={loading} lastUpdated={lastUpdated} />
        </span>
      </footer>
    </div>
  );
}
