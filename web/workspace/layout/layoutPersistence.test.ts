import type { DockviewApi } from "dockview-react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { LayoutPersistence, SAVE_DEBOUNCE_MS } from "./layoutPersistence";
import { OPEN_TABS_KEY } from "./storage";

const dock = { panels: [], activePanel: undefined, toJSON: () => ({ grid: {} }) } as unknown as DockviewApi;

afterEach(() => vi.useRealTimers());

describe("layout persistence hold", () => {
  it.each([
    ["saves", false, "[]"],
    ["keeps another writer's tab list", true, "restored"],
  ])("a scheduled save %s", (_name, held, stored) => {
    vi.useFakeTimers();
    localStorage.setItem(OPEN_TABS_KEY, "restored");
    const persistence = new LayoutPersistence({ currentDock: () => dock, onSaved: () => {} });
    persistence.schedule(dock);
    if (held) persistence.hold();
    persistence.schedule(dock);
    vi.advanceTimersByTime(SAVE_DEBOUNCE_MS);
    persistence.flush();
    expect(localStorage.getItem(OPEN_TABS_KEY)).toBe(stored);
    expect(persistence.savingDisabled).toBe(held);
  });
});
