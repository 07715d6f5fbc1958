// Reading the dock back from storage and writing it again 300 ms after the last change. The service
// owns its timer and its flags; `flush` writes a pending save at once, `dispose` drops it.
import type { DockviewApi, DockviewGroupPanel, IDockviewPanel } from "dockview-react";
import { isPanelComponentAvailable } from "./availablePanels";
import { layoutComponentsExist, tabRecords } from "./dockLayout";
import { type OpenTabRecord, parseOpenTabs } from "./panelIds";
import { ACTIVE_TAB_KEY, LAYOUT_KEY, OPEN_TABS_KEY, readKey, removeKey, writeKey } from "./storage";

export const SAVE_DEBOUNCE_MS = 300;

export interface LayoutPersistenceDeps {
  /** The store's current dock: a save scheduled by another dock is dropped. */
  currentDock: () => DockviewApi | null;
  /** The outcome of every write (false: some write failed). */
  onSaved: (ok: boolean) => void;
  delayMs?: number;
}

function clearDockQuietly(api: DockviewApi): void {
  try {
    api.clear();
  } catch {
    // A dock that cannot even clear is left as it is.
  }
}

export function addRecord(
  api: DockviewApi,
  record: OpenTabRecord,
  group?: DockviewGroupPanel,
): IDockviewPanel {
  if (!isPanelComponentAvailable(record.component)) {
    throw new Error(`panel component ${record.component} is not part of this build`);
  }
  return api.addPanel({
    id: record.id,
    component: record.component,
    tabComponent: record.tabComponent,
    title: record.title,
    params: record.params,
    ...(group ? { position: { referenceGroup: group } } : {}),
  });
}

function layoutJson(api: DockviewApi): string | null {
  try {
    return JSON.stringify(api.toJSON());
  } catch {
    return null;
  }
}

export class LayoutPersistence {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private pendingDock: DockviewApi | null = null;
  private restoringNow = false;
  private disabled = false;
  private jsonSuspended = false;

  constructor(private readonly deps: LayoutPersistenceDeps) {}

  /** Set when the stored layout could not be read or restored: it is never overwritten in this page. */
  get savingDisabled(): boolean {
    return this.disabled;
  }

  get restoring(): boolean {
    return this.restoringNow;
  }

  /** While the compact web layout is active the tab list is saved, the layout JSON is not. */
  suspendLayoutJson(suspended: boolean): void {
    this.jsonSuspended = suspended;
  }

  /** Restores the dock from storage; true when it opened something. */
  restore(api: DockviewApi): boolean {
    this.restoringNow = true;
    try {
      return this.restoreLayout(api);
    } finally {
      this.restoringNow = false;
    }
  }

  /** Saves 300 ms after the last call; nothing is scheduled while restoring or with saving disabled. */
  schedule(api: DockviewApi): void {
    if (this.restoringNow || this.disabled) return;
    this.cancel();
    this.pendingDock = api;
    this.timer = setTimeout(() => this.flush(), this.deps.delayMs ?? SAVE_DEBOUNCE_MS);
  }

  /** Writes a pending save now (the page is being left); nothing when none is pending. */
  flush(): void {
    const api = this.pendingDock;
    this.cancel();
    if (!api || this.disabled || this.deps.currentDock() !== api) return;
    this.save(api);
  }

  /** Keeps the wide layout when the compact layout takes over: it is the one a wide window restores. */
  saveLayoutJson(api: DockviewApi): void {
    if (this.disabled) return;
    const json = layoutJson(api);
    // Only a failure is reported: this one write says nothing about the tab list.
    if (json === null || !writeKey(LAYOUT_KEY, json)) this.deps.onSaved(false);
  }

  /**
   * Leaves the stored dock to another writer until the next page load (a restored backup's tab
   * list): this page's dock no longer overwrites it.
   */
  hold(): void {
    this.cancel();
    this.disabled = true;
  }

  /** Drops a pending save. */
  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.pendingDock = null;
  }

  /** Back to the flags of a fresh page load. */
  reset(): void {
    this.cancel();
    this.restoringNow = false;
    this.disabled = false;
    this.jsonSuspended = false;
  }

  dispose(): void {
    this.cancel();
  }

  private save(api: DockviewApi): void {
    let ok = true;
    if (!this.jsonSuspended) {
      const json = layoutJson(api);
      ok = json !== null && writeKey(LAYOUT_KEY, json) && ok;
    }
    ok = writeKey(OPEN_TABS_KEY, JSON.stringify(tabRecords(api.panels))) && ok;
    ok = writeKey(ACTIVE_TAB_KEY, api.activePanel?.id ?? "") && ok;
    this.deps.onSaved(ok);
  }

  private restoreLayout(api: DockviewApi): boolean {
    const stored = readKey(LAYOUT_KEY);
    if (!stored.ok) this.disabled = true;
    const raw = stored.ok ? stored.value : null;
    if (raw) {
      let layout: unknown;
      let parsed = true;
      try {
        layout = JSON.parse(raw);
      } catch {
        parsed = false;
        removeKey(LAYOUT_KEY);
      }
      if (parsed) {
        let applied = false;
        if (layoutComponentsExist(layout)) {
          try {
            api.fromJSON(layout as Parameters<DockviewApi["fromJSON"]>[0]);
            applied = true;
          } catch {
            applied = false;
          }
        }
        if (!applied) {
          // Keep the stored layout untouched for a build that can read it; use the tab list instead.
          this.disabled = true;
          clearDockQuietly(api);
        } else if (api.panels.length > 0) {
          this.reconcileWithTabs(api);
          return true;
        }
      }
    }

    const tabs = this.readStoredTabs();
    if (!tabs || tabs.length === 0) return false;
    try {
      for (const record of tabs) addRecord(api, record);
      this.activateStored(api);
    } catch {
      this.disabled = true;
      clearDockQuietly(api);
      return false;
    }
    return true;
  }

  private reconcileWithTabs(api: DockviewApi): void {
    const tabs = this.readStoredTabs();
    if (tabs) {
      try {
        const wanted = new Set(tabs.map((record) => record.id));
        for (const panel of [...api.panels]) {
          if (!wanted.has(panel.id)) api.removePanel(panel);
        }
        for (const record of tabs) {
          const existing = api.getPanel(record.id);
          if (existing) existing.api.updateParameters(record.params);
          else addRecord(api, record, api.activeGroup);
        }
      } catch {
        this.disabled = true;
      }
    }
    this.activateStored(api);
  }

  private readStoredTabs(): OpenTabRecord[] | null {
    const read = readKey(OPEN_TABS_KEY);
    if (!read.ok) {
      this.disabled = true;
      return null;
    }
    return parseOpenTabs(read.value);
  }

  private activateStored(api: DockviewApi): void {
    const active = readKey(ACTIVE_TAB_KEY);
    if (!active.ok) {
      this.disabled = true;
      return;
    }
    if (!active.value) return;
    try {
      api.getPanel(active.value)?.api.setActive();
    } catch {
      // Activation errors are harmless: some panel stays active.
    }
  }
}
