// @vitest-isolate: the device id is kept in memory once made, so this file needs its own modules.
// Sign-out against the real areas: whatever the dock, the chat, the watchlists and the dashboard
// wrote for the account is gone.
import { afterEach, expect, it, vi } from "vitest";
import { useChatStore } from "../chat";
import { writeStoredLayouts } from "../dashboard/grid/storage";
import { pendingSaves } from "../foundation/lifecycle";
import { clearSession } from "../session/authStore";
import { announcePanelComponents } from "./layout/availablePanels";
import { createTestDock } from "./layout/testDock";
import { resetLayoutStoreForTests, useLayoutStore } from "./layout/useLayoutStore";
// The watchlists keep the recently viewed list of the assets the dock opens.
import "../watchlists";

afterEach(() => {
  resetLayoutStoreForTests();
  localStorage.clear();
  vi.restoreAllMocks();
});

it("removes every key the areas wrote for the account, and keeps the device's", async () => {
  announcePanelComponents(["asset", "dashboard"]);
  localStorage.setItem("zuvo:locale-override", "de");
  const before = new Set(Object.keys(localStorage));

  useLayoutStore.getState().setDockviewApi(createTestDock());
  useLayoutStore.getState().openAssetTab({ symbol: "AAPL", name: "Apple", type: "STOCK" });
  useChatStore.getState().newTab();
  writeStoredLayouts(localStorage, { lg: [], md: [], sm: [] });
  pendingSaves.flushAll();
  const written = Object.keys(localStorage).filter((key) => !before.has(key));
  // Both areas did write: the check below is about their real keys.
  expect(written).toEqual(
    expect.arrayContaining([
      "zuvo:openTabs",
      "zuvo:chatTabs",
      "zuvo:recently-viewed",
      "zuvo:dashboard-layout-v14",
    ]),
  );

  vi.spyOn(console, "info").mockImplementation(() => {});
  await clearSession({ broadcast: false });
  // Only the device's own id (the usage tracker's) stays.
  expect(written.filter((key) => localStorage.getItem(key) !== null)).toEqual(["zuvo.deviceId"]);
  expect(localStorage.getItem("zuvo:locale-override")).toBe("de");
});
