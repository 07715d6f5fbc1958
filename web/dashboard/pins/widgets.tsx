// The grid widgets of the pins: one per pin, two per row below the built-in widgets.
import type { WidgetDefinition } from "../grid/types";
import { PinnedWidgetView } from "./PinnedWidgetView";
import { type DashboardPin, pinCell, pinWidgetId } from "./store";

/** One widget per pin; `removerOf` gives each pin's removal, the same function on every build. */
export function pinWidgets(
  pins: readonly DashboardPin[],
  removerOf: (pinId: string) => () => void,
): WidgetDefinition[] {
  return pins.map((pin, k) => ({
    id: pinWidgetId(pin.id),
    title: pin.title,
    component: <PinnedWidgetView pin={pin} />,
    defaultLayout: pinCell(k),
    onRemove: removerOf(pin.id),
  }));
}
