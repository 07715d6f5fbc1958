// Which panel components this build can render. The panel registry announces its names when it loads;
// the layout store asks here (it cannot import the registry: panels import the store).
import type { PanelComponentName } from "./panelIds";

const available = new Set<string>();

export function announcePanelComponents(names: Iterable<PanelComponentName>): void {
  for (const name of names) available.add(name);
}

export function isPanelComponentAvailable(name: string): name is PanelComponentName {
  return available.has(name);
}

/** Test helper: forget every announcement. */
export function resetAvailablePanelsForTests(): void {
  available.clear();
}
