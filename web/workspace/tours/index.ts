// Guided tours of the workspace: definitions, their store, and the runner the root mounts.
import { cloudAnalytics } from "../../telemetry";
import { createTourStore } from "./store";

export const useTourStore = createTourStore({
  storage: () => (typeof window === "undefined" ? null : window.localStorage),
  emit: (name, params) => cloudAnalytics.logEvent(name, params),
});

export { findTour, getTours, TOUR_IDS, type TourDefinition, type TourId, type TourStep } from "./definitions";
export { type TourState, tourDoneKey } from "./store";
