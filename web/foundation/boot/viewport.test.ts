import { describe, expect, it, vi } from "vitest";
import { installViewportLock, VIEWPORT_CONTENT } from "./viewport";

describe("installViewportLock", () => {
  it("snaps a pinch zoom back to scale 1 and leaves the full content in place", () => {
    const meta = document.createElement("meta");
    meta.name = "viewport";
    meta.content = "width=device-width";
    document.head.append(meta);
    const viewport = Object.assign(new EventTarget(), { scale: 1, height: 800 });
    Object.defineProperty(window, "visualViewport", { configurable: true, value: viewport });
    const writes: string[] = [];
    const setAttribute = meta.setAttribute.bind(meta);
    vi.spyOn(meta, "setAttribute").mockImplementation((name, value) => {
      writes.push(value);
      setAttribute(name, value);
    });

    installViewportLock();
    expect(writes).toEqual([VIEWPORT_CONTENT]);

    viewport.scale = 2.5;
    viewport.dispatchEvent(new Event("resize"));
    expect(writes.slice(1)).toEqual([
      "width=device-width, initial-scale=1, maximum-scale=1",
      VIEWPORT_CONTENT,
    ]);
    expect(meta.content).toBe(VIEWPORT_CONTENT);
    meta.remove();
    Reflect.deleteProperty(window, "visualViewport");
  });
});
