import type { ReactNode } from "react";
import type { DefaultCell } from "./layouts";

/** One widget of the dashboard, as the registry builds it. */
export interface WidgetDefinition {
  /** A widget id, or "pin:" and the pin id. */
  id: string;
  title: string;
  component: ReactNode;
  defaultLayout: DefaultCell;
  /** The day it shipped, year-month-day: it wears "NEW" for 14 days after. */
  shippedIn?: string;
  /** Drawn without a box and title bar. */
  transparent?: boolean;
  /** Removing it does this instead of hiding it (a pinned result leaves its store). */
  onRemove?: () => void;
}

/** What the dashboard calls on its grid. */
export interface WidgetGridHandle {
  resetLayout: () => void;
  hideWidget: (id: string) => void;
  showWidget: (id: string) => void;
  getVisibleIds: () => string[];
}
