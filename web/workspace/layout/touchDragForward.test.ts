// Touch drags of dock tabs handed on to the watchlist's drop targets: the events each target gets
// as the pointer moves and is released, and the dock's wiring that starts the forwarding.
import type { DockviewApi } from "dockview-react";
import {
  ASSET_DRAG_TYPE,
  getDraggedAsset,
  isAssetDragActive,
  setAssetDragActive,
  setDraggedAsset,
} from "./assetDrag";
import { forwardPointerDrag } from "./touchDragForward";
import { registerDockDragAndDrop } from "./WorkspaceDock";

const PAYLOAD = JSON.stringify({ symbol: "NVDA", type: "STOCK", name: "Nvidia" });

/** jsdom has neither pointer events nor hit testing: a mouse event with a pointer id, and a layout by x. */
function pointer(type: string, pointerId: number, clientX: number): void {
  const event = new MouseEvent(type, { bubbles: true, cancelable: true, clientX, clientY: 5 });
  Object.defineProperty(event, "pointerId", { value: pointerId });
  document.body.dispatchEvent(event);
}

let seen: string[] = [];
const record = (event: Event) => {
  const data = (event as DragEvent).dataTransfer;
  seen.push(`${event.type} ${(event.target as Element).id} ${data?.getData(ASSET_DRAG_TYPE) === PAYLOAD}`);
};
const DRAG_TYPES = ["dragenter", "dragover", "dragleave", "drop"];

beforeEach(() => {
  document.body.innerHTML =
    '<div data-watchlist-drop><div id="a"></div><div id="b"><span id="b-label"></span></div></div><div id="out"></div>';
  // x below 10 is over a, below 20 over b's label, beyond that outside the drop container.
  document.elementFromPoint = (x: number) =>
    document.getElementById(x < 10 ? "a" : x < 20 ? "b-label" : "out");
  seen = [];
  for (const type of DRAG_TYPES) document.addEventListener(type, record);
  setDraggedAsset(PAYLOAD);
  setAssetDragActive(true);
});

afterEach(() => {
  for (const type of DRAG_TYPES) document.removeEventListener(type, record);
  document.body.innerHTML = "";
});

describe("forwarding a pointer drag", () => {
  it("enters, goes over and leaves the targets under that pointer and drops on release", () => {
    forwardPointerDrag(1, PAYLOAD);
    pointer("pointermove", 1, 30);
    pointer("pointermove", 1, 5);
    pointer("pointermove", 1, 6);
    pointer("pointermove", 2, 15);
    pointer("pointermove", 1, 15);
    pointer("pointerup", 2, 5);
    expect(isAssetDragActive()).toBe(true);
    pointer("pointerup", 1, 15);
    expect(seen).toEqual([
      "dragenter a true",
      "dragover a true",
      "dragover a true",
      "dragleave a true",
      "dragenter b-label true",
      "dragover b-label true",
      "drop b-label true",
    ]);
    expect([isAssetDragActive(), getDraggedAsset()]).toEqual([false, null]);
    pointer("pointermove", 1, 5);
    pointer("pointerup", 1, 5);
    expect(seen).toHaveLength(7);
  });

  it.each([
    ["released outside the drop container", "pointerup", 30],
    ["cancelled over a target", "pointercancel", 5],
  ])("leaves the last target without a drop when %s", (_label, type, x) => {
    forwardPointerDrag(1, PAYLOAD);
    pointer("pointermove", 1, 5);
    pointer(type, 1, x);
    expect(seen).toEqual(["dragenter a true", "dragover a true", "dragleave a true"]);
    expect([isAssetDragActive(), getDraggedAsset()]).toEqual([false, null]);
  });

  it("forwards nothing after its stop", () => {
    const stop = forwardPointerDrag(1, PAYLOAD);
    stop();
    pointer("pointermove", 1, 5);
    pointer("pointerup", 1, 5);
    expect(seen).toEqual([]);
  });
});

describe("the dock's tab drags", () => {
  /** The dock's events as registered, so that a test can start a tab drag of its own kind. */
  function fakeDock() {
    const handlers = new Map<string, (event: unknown) => void>();
    const api = new Proxy(
      {},
      {
        get: (_target, name: string) => (handler: (event: unknown) => void) => {
          handlers.set(name, handler);
          return { dispose: () => {} };
        },
      },
    ) as DockviewApi;
    const disposables = registerDockDragAndDrop(api);
    const dragPanel = (nativeEvent: object) =>
      handlers.get("onWillDragPanel")?.({ panel: { params: { asset: JSON.parse(PAYLOAD) } }, nativeEvent });
    const dispose = () => {
      for (const d of disposables) d.dispose();
    };
    return { dragPanel, dispose };
  }

  it("forwards a touch drag of an asset tab and not a drag that has drag data", () => {
    const dock = fakeDock();
    dock.dragPanel({ dataTransfer: { setData: () => {}, effectAllowed: "" } });
    pointer("pointermove", 4, 5);
    expect(seen).toEqual([]);
    dock.dragPanel({ pointerId: 4 });
    pointer("pointermove", 4, 5);
    pointer("pointerup", 4, 5);
    expect(seen).toEqual(["dragenter a true", "dragover a true", "drop a true"]);
    dock.dispose();
  });

  it("stops forwarding when the dock's handlers are disposed", () => {
    const dock = fakeDock();
    dock.dragPanel({ pointerId: 4 });
    dock.dispose();
    pointer("pointermove", 4, 5);
    expect(seen).toEqual([]);
  });
});
