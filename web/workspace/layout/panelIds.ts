// Panel ids, their descriptors and the persisted tab record, derived from the panel definitions.
// Pure: no dock, no storage.
import type { TranslationKey } from "../../foundation/i18n";
import { ASSET_PANEL, SINGLETON_PANEL_DEFINITIONS } from "./panelDefinitions";

export type AssetType = "STOCK" | "CRYPTO" | "FOREX" | "COMMODITY";

export const ASSET_TYPES: readonly AssetType[] = ["STOCK", "CRYPTO", "FOREX", "COMMODITY"];

/** The asset record passed between subsystems (symbol as shown by the service). */
export interface AssetRef {
  symbol: string;
  name: string;
  type: AssetType;
  exchange?: string;
  currency?: string;
}

/** A dock panel's id and identity: a fixed id, or an asset type word, "-" and the symbol. */
export type PanelId = string;

export type SingletonPanelId = keyof typeof SINGLETON_PANEL_DEFINITIONS;

export type PanelComponentName =
  | typeof ASSET_PANEL.component
  | (typeof SINGLETON_PANEL_DEFINITIONS)[SingletonPanelId]["component"];

export type TabComponentName = `${PanelComponentName}Tab`;

export interface PanelDescriptor {
  component: PanelComponentName;
  tabComponent: TabComponentName;
}

interface SingletonPanel extends PanelDescriptor {
  /** Title given when the panel is created (the tab shows its translation, see TITLE_KEYS). */
  title: string;
}

function tabOf<C extends PanelComponentName>(component: C): `${C}Tab` {
  return `${component}Tab`;
}

const SINGLETON_IDS = Object.keys(SINGLETON_PANEL_DEFINITIONS) as SingletonPanelId[];

export const SINGLETON_PANELS: Readonly<Record<SingletonPanelId, SingletonPanel>> = Object.fromEntries(
  SINGLETON_IDS.map((id) => {
    const { component, title } = SINGLETON_PANEL_DEFINITIONS[id];
    return [id, { component, tabComponent: tabOf(component), title }];
  }),
) as Record<SingletonPanelId, SingletonPanel>;

const ASSET_DESCRIPTOR: PanelDescriptor = {
  component: ASSET_PANEL.component,
  tabComponent: tabOf(ASSET_PANEL.component),
};

export const TAB_COMPONENT_NAMES: readonly TabComponentName[] = [
  ASSET_DESCRIPTOR.tabComponent,
  ...Object.values(SINGLETON_PANELS).map((panel) => panel.tabComponent),
];

/** Translation keys of the tab titles by component (the asset tab shows its symbol). */
export const TITLE_KEYS: Readonly<Partial<Record<PanelComponentName, TranslationKey>>> = Object.fromEntries(
  Object.values(SINGLETON_PANEL_DEFINITIONS).map(({ component, titleKey }) => [component, titleKey]),
);

function isSingletonId(id: string): id is SingletonPanelId {
  return Object.hasOwn(SINGLETON_PANELS, id);
}

function isAssetTypeWord(word: string): word is AssetType {
  return (ASSET_TYPES as readonly string[]).includes(word);
}

/** The descriptor of a panel id, or null: such panels are never persisted. */
export function panelDescriptor(id: PanelId): PanelDescriptor | null {
  if (isSingletonId(id)) {
    const { component, tabComponent } = SINGLETON_PANELS[id];
    return { component, tabComponent };
  }
  const hyphen = id.indexOf("-");
  if (hyphen < 1) return null;
  return isAssetTypeWord(id.slice(0, hyphen)) ? { ...ASSET_DESCRIPTOR } : null;
}

/** How a panel counts for the usage reach: asset panels by their type, the others by component. */
export function panelReach(
  id: PanelId,
): { surface: string; key: string; props: Record<string, string> } | null {
  if (isSingletonId(id)) {
    const { component } = SINGLETON_PANELS[id];
    return { surface: component, key: component, props: {} };
  }
  const type = id.slice(0, Math.max(0, id.indexOf("-")));
  return isAssetTypeWord(type)
    ? { surface: "asset", key: `asset:${type}`, props: { assetType: type } }
    : null;
}

export function assetPanelId(type: AssetType, symbol: string): PanelId {
  return `${type}-${symbol}`;
}

/** The persisted form of one panel. */
export interface OpenTabRecord {
  id: PanelId;
  component: PanelComponentName;
  tabComponent: TabComponentName;
  title: string;
  params: Record<string, unknown>;
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function isOpenTabRecord(value: unknown): value is OpenTabRecord {
  if (!isPlainObject(value)) return false;
  const { id, component, tabComponent, title, params } = value;
  if (typeof id !== "string" || typeof title !== "string" || !isPlainObject(params)) return false;
  const descriptor = panelDescriptor(id);
  return (
    descriptor !== null && component === descriptor.component && tabComponent === descriptor.tabComponent
  );
}

/**
 * A stored tab list counts only as a whole: an array whose every element is a valid record.
 * Anything else (unparsable text, one bad record) gives null.
 */
export function parseOpenTabs(raw: string | null): OpenTabRecord[] | null {
  if (raw === null || raw === "") return null;
  let value: unknown;
  try {
    value = JSON.parse(raw);
  } catch {
    return null;
  }
  if (!Array.isArray(value) || !value.every(isOpenTabRecord)) return null;
  return value;
}

/** The asset a panel's params carry, when they hold a well-formed one. */
export function assetFromParams(params: unknown): AssetRef | null {
  if (!isPlainObject(params) || !isPlainObject(params.asset)) return null;
  const { symbol, name, type } = params.asset;
  if (typeof symbol !== "string" || typeof type !== "string" || !isAssetTypeWord(type)) return null;
  return { symbol, name: typeof name === "string" ? name : symbol, type };
}
