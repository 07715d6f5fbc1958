// The frame around the dock: columns, handles, floating buttons, drawers, posture rules, the
// native host's hooks and the list of hidden tabs.
import { WebSidebar } from "../../foundation/device";

export { clampWidth, columnLimits, draggedWidth, type RailColumn, type WidthLimits } from "./limits";
export { type RailHandleSide, RailResizeHandle, REPAINT_PANELS_EVENT } from "./RailResizeHandle";
export { RailsFrame, type RailsFrameProps } from "./RailsFrame";
export { TabOverflowMenu } from "./TabOverflowMenu";
export { usePostureRules } from "./usePostureRules";
export { type RailPosture, useRailPosture } from "./useRailPosture";

/** A side rail of the web columns layout (a modal drawer on a compact screen). */
export const SideRail = WebSidebar;
