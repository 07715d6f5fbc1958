// The columns' width limits and the resize drag's arithmetic. "Small" limits apply in touch mode
// for a column's own width, and on touch devices for the drag; a plain desktop uses neither.

export type RailColumn = "explorer" | "chat" | "activity";

export interface WidthLimits {
  min: number;
  max: number;
}

export interface LimitPosture {
  /** Touch mode, or on a touch device (the drag's clamp). */
  small: boolean;
  /** A touch device: the activity rail's own limits. */
  mobile: boolean;
  /** A dual-screen device in its wide layout: the explorer keeps its wide maximum. */
  wideDualScreen: boolean;
}

export function columnLimits(column: RailColumn, posture: LimitPosture): WidthLimits {
  switch (column) {
    case "explorer":
      return {
        min: posture.small ? 160 : 180,
        max: posture.small && !posture.wideDualScreen ? 300 : 480,
      };
    case "chat":
      return { min: posture.small ? 220 : 280, max: posture.small ? 400 : 600 };
    case "activity":
      return { min: posture.mobile ? 160 : 200, max: posture.mobile ? 320 : 420 };
  }
}

export function clampWidth(width: number, limits: WidthLimits): number {
  if (!Number.isFinite(width)) return limits.min;
  return Math.min(limits.max, Math.max(limits.min, Math.round(width)));
}

/** The explorer grows to the right; the chat and the activity rail grow to the left. */
export function draggedWidth(
  column: RailColumn,
  startWidth: number,
  travel: number,
  limits: WidthLimits,
): number {
  return clampWidth(column === "explorer" ? startWidth + travel : startWidth - travel, limits);
}
