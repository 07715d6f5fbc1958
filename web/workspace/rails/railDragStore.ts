// Which column's resize handle is being dragged. Meanwhile the dock keeps the layout it had at the
// press (its panels and charts would otherwise lay out and repaint on every frame) and takes the
// final width once, on release.
import { create } from "zustand";
import type { RailColumn } from "./limits";

export interface RailDragState {
  column: RailColumn | null;
}

export const useRailDragStore = create<RailDragState>()(() => ({ column: null }));
