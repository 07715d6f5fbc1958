// Which tour runs and at which step, and which tours are done on this device. A tour counts as
// done once it was completed or skipped; the settings panel can reset it.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { Metadata } from "../../telemetry";
import { findTour, TOUR_IDS, type TourId } from "./definitions";

export const tourDoneKey = (id: TourId) => `zuvo:tour:${id}:v1`;

export type AdvanceMethod = "click" | "drag" | "shortcut" | "auto";
export type SkipMethod = "esc" | "click";

export interface TourState {
  status: "idle" | "running";
  currentTourId: TourId | null;
  step: number;
  completed: Record<TourId, boolean>;
  start: (id: TourId) => void;
  next: (method?: AdvanceMethod) => void;
  skip: (method?: SkipMethod) => void;
  /** Stores the tour as done without running it (the automatic start does this first). */
  markDone: (id: TourId) => void;
  resetTour: (id: TourId) => void;
  resetAll: () => void;
}

export interface TourStoreDeps {
  storage: () => Pick<Storage, "getItem" | "setItem" | "removeItem"> | null;
  emit: (event: string, params: Metadata) => void;
}

export type TourStore = UseBoundStore<StoreApi<TourState>>;

export function createTourStore(deps: TourStoreDeps): TourStore {
  const quietly = <T>(
    work: (storage: Pick<Storage, "getItem" | "setItem" | "removeItem">) => T,
  ): T | null => {
    try {
      const storage = deps.storage();
      return storage ? work(storage) : null;
    } catch {
      return null;
    }
  };
  const loaded = Object.fromEntries(
    TOUR_IDS.map((id) => [id, quietly((s) => s.getItem(tourDoneKey(id))) === "done"]),
  ) as Record<TourId, boolean>;
  const markDone = (id: TourId) => quietly((s) => s.setItem(tourDoneKey(id), "done"));

  return create<TourState>()((set, get) => ({
    status: "idle",
    currentTourId: null,
    step: 0,
    completed: loaded,

    start(id) {
      const tour = findTour(id);
      if (!tour || tour.steps.length === 0) return;
      set({ status: "running", currentTourId: id, step: 0 });
      deps.emit("tour_started", { tour_id: id });
      deps.emit("tour_step_shown", { tour_id: id, step: 0 });
    },

    next(method = "click") {
      const { status, currentTourId: id, step } = get();
      if (status !== "running" || id === null) return;
      deps.emit("tour_step_advanced", { tour_id: id, step, method });
      const total = findTour(id)?.steps.length ?? 0;
      if (step + 1 >= total) {
        markDone(id);
        deps.emit("tour_completed", { tour_id: id });
        set({ status: "idle", step: 0, completed: { ...get().completed, [id]: true } });
        return;
      }
      set({ step: step + 1 });
      deps.emit("tour_step_shown", { tour_id: id, step: step + 1 });
    },

    skip(method = "esc") {
      const { status, currentTourId: id, step } = get();
      if (status !== "running" || id === null) return;
      markDone(id);
      deps.emit("tour_skipped", { tour_id: id, step, method });
      set({ status: "idle", completed: { ...get().completed, [id]: true } });
    },

    markDone(id) {
      markDone(id);
      set({ completed: { ...get().completed, [id]: true } });
    },

    resetTour(id) {
      quietly((s) => s.removeItem(tourDoneKey(id)));
      set({ completed: { ...get().completed, [id]: false } });
    },

    resetAll() {
      for (const id of TOUR_IDS) quietly((s) => s.removeItem(tourDoneKey(id)));
      set({
        status: "idle",
        completed: Object.fromEntries(TOUR_IDS.map((id) => [id, false])) as Record<TourId, boolean>,
      });
    },
  }));
}
