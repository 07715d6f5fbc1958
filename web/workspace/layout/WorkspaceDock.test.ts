import {
  DRAGGING_CLASS,
  getDraggedAsset,
  isAssetDragActive,
  setAssetDragActive,
  setDraggedAsset,
} from "./assetDrag";
import { createTestDock } from "./testDock";
import { resetLayoutStoreForTests, useLayoutStore } from "./useLayoutStore";
import { dropAsset, dropCreatesGroup, maxDockGroups } from "./WorkspaceDock";

const posture = vi.hoisted(() => ({ phoneOverlay: false }));

vi.mock("../../foundation/device", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../foundation/device")>()),
  isPhoneOverlay: () => posture.phoneOverlay,
}));

const payload = (symbol: string, type = "STOCK") => JSON.stringify({ symbol, type, name: symbol });

beforeEach(() => {
  posture.phoneOverlay = false;
  resetLayoutStoreForTests();
});

afterEach(() => {
  document.body.innerHTML = "";
});

describe("group limit", () => {
  it.each([
    ["edge", "left", true],
    ["edge", "center", true],
    ["content", "right", true],
    ["content", "top", true],
    ["content", "center", false],
    ["tab", "left", false],
    ["header_space", "center", false],
  ] as const)("a drop of kind %s at %s creates a group: %s", (kind, position, expected) => {
    expect(dropCreatesGroup(kind, position)).toBe(expected);
  });

  it("allows four groups on the desktop and one in the compact or phone layouts", () => {
    expect(maxDockGroups()).toBe(4);
    posture.phoneOverlay = true;
    expect(maxDockGroups()).toBe(1);
    posture.phoneOverlay = false;
    useLayoutStore.setState({ compactWebState: { wide: useLayoutStore.getState() } });
    expect(maxDockGroups()).toBe(1);
  });
});

describe("dropping an asset on the dock", () => {
  it("adds the asset's panel in the group it was dropped on and clears the drag state", () => {
    const api = createTestDock();
    api.addPanel({ id: "dashboard", component: "dashboard" });
    const right = api.addGroup({ direction: "right" });
    document.documentElement.classList.add(DRAGGING_CLASS);
    setAssetDragActive(true);
    setDraggedAsset(payload("STALE"));
    dropAsset(api, payload("NVDA"), right);
    const panel = api.getPanel("STOCK-NVDA");
    expect(panel?.group.id).toBe(right.id);
    expect(panel?.title).toBe("NVDA");
    expect(panel?.params).toEqual({ asset: { symbol: "NVDA", type: "STOCK", name: "NVDA" } });
    expect(api.getPanel("STOCK-STALE")).toBeUndefined();
    expect(isAssetDragActive()).toBe(false);
    expect(getDraggedAsset()).toBeNull();
    expect(document.documentElement.classList.contains(DRAGGING_CLASS)).toBe(false);
  });

  it("takes the payload from the channel when the drag data is hidden, and activates an open panel", () => {
    const api = createTestDock();
    api.addPanel({ id: "CRYPTO-BTC-USD", component: "asset", title: "BTC-USD" });
    api.addPanel({ id: "dashboard", component: "dashboard" });
    setDraggedAsset(payload("BTC-USD", "CRYPTO"));
    dropAsset(api, null, undefined);
    expect(api.panels.length).toBe(2);
    expect(api.activePanel?.id).toBe("CRYPTO-BTC-USD");
  });

  it.each(["not json", JSON.stringify({ symbol: "X" }), ""])("ignores the payload %j", (text) => {
    const api = createTestDock();
    dropAsset(api, text, undefined);
    expect(api.panels.length).toBe(0);
  });
});
