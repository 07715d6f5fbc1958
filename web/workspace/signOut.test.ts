// Sign-out against the real areas: whatever the dock and the chat wrote for the account is gone.
import { afterEach, expect, it, vi } from "vitest";
import { useChatStore } from "../chat";
import { pendingSaves } from "../foundation/lifecycle";
import { clearSession } from "../session/authStore";
import { announcePanelComponents } from "./layout/availablePanels";
import { createTestDock } from "./layout/testDock";
import { resetLayoutStoreForTests, useLayoutStore } from "./layout/useLayoutStore";

afterEach(() => {
  resetLayoutStoreForTests();
  localStorage.clear();
  vi.restoreAllMocks();
});

it("removes every key the dock and the chat wrote for the account, and keeps the device's", async () => {
  announcePanelComponents(["asset", "dashboard"]);
  localStorage.setItem("zuvo:locale-override", "de");
  const before = new Set(Object.keys(localStorage));

  useLayoutStore.getState().setDockviewApi(createTestDock());
  useLayoutStore.getState().openAssetTab({ symbol: "AAPL", name: "Apple", type: "STOCK" });
  useChatStore.getState().newTab();
  pendingSaves.flushAll();
  const written = Object.keys(localStorage).filter((key) => !before.has(key));
  // Both areas did write: the check below is about their real keys.
  expect(written).toEqual(expect.arrayContaining(["zuvo:openTabs", "zuvo:chatTabs"]));

  vi.spyOn(console, "info").mockImplementation(() => {});
  await clearSession({ broadcast: false });
  expect(written.filter((key) => localStorage.getItem(key) !== null)).toEqual([]);
  expect(localStorage.getItem("zuvo:locale-override")).toBe("de");
});
