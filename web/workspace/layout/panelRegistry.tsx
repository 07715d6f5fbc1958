// The dock's panel components by name, made from the panel definitions (panelDefinitions.ts): a
// new panel is declared there, not here. The names listed are announced to the layout store,
// which never restores or opens a panel this build cannot render.
import { DashboardPanel } from "../../dashboard/DashboardPanel";
import { announcePanelComponents } from "./availablePanels";
import { lazyPanel, type PanelComponent } from "./lazyPanel";
import { ASSET_PANEL, type PanelCode, SINGLETON_PANEL_DEFINITIONS } from "./panelDefinitions";
import type { PanelComponentName } from "./panelIds";

type Definition = { component: PanelComponentName; code?: PanelCode };
type EagerName = Extract<
  (typeof SINGLETON_PANEL_DEFINITIONS)[keyof typeof SINGLETON_PANEL_DEFINITIONS],
  { code: "eager" }
>["component"];

/** The panels bundled with the dock (the first one a user sees needs no chunk of its own). */
const EAGER_COMPONENTS: Readonly<Record<EagerName, PanelComponent>> = { dashboard: DashboardPanel };

function componentOf({ component, code }: Definition): PanelComponent | null {
  if (code === undefined) return null;
  if (code === "eager") return EAGER_COMPONENTS[component as EagerName];
  return lazyPanel(code.lazy, code.loadingKey, component);
}

const DEFINITIONS: readonly Definition[] = [ASSET_PANEL, ...Object.values(SINGLETON_PANEL_DEFINITIONS)];

export const PANEL_COMPONENTS: Readonly<Partial<Record<PanelComponentName, PanelComponent>>> =
  Object.fromEntries(
    DEFINITIONS.flatMap((definition) => {
      const component = componentOf(definition);
      return component ? [[definition.component, component]] : [];
    }),
  );

announcePanelComponents(Object.keys(PANEL_COMPONENTS) as PanelComponentName[]);
