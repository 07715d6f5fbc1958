// What the chart cards need of the dashboard's pins: whether a chart is pinned, pinning it and
// unpinning it. The dashboard provides it; until it does, charts show no pin button.
import { create } from "zustand";
import type { PinKind } from "./transforms";

export interface PinDraft {
  title: string;
  kind: PinKind;
  payload: unknown;
  sourceMessageId: string;
  sourceToolName: string | null;
}

export interface ChartPins {
  /** Whether a pin came from this message and tool (null for the first chart). */
  match(sourceMessageId: string, sourceToolName: string | null): boolean;
  /** Pins a chart; false when the pins refuse it (they say why themselves). */
  add(pin: PinDraft): boolean;
  remove(sourceMessageId: string, sourceToolName: string | null): void;
  /** Calls `listener` whenever the pins change; returns its remover. */
  subscribe(listener: () => void): () => void;
}

interface ChartPinsState {
  pins: ChartPins | null;
  provide(pins: ChartPins | null): void;
}

export const useChartPinsStore = create<ChartPinsState>((set) => ({
  pins: null,
  provide: (pins) => set({ pins }),
}));
