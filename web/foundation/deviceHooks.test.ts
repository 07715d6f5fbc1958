import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useDualScreen, useSceneSize } from "./device";

afterEach(() => {
  delete (window as { __ZUVO_DUO?: unknown }).__ZUVO_DUO;
  document.documentElement.style.removeProperty("--zuvo-scene-width");
  vi.useRealTimers();
});

describe("responsive hooks", () => {
  it("useDualScreen notices the shell's flag on its next check", () => {
    vi.useFakeTimers();
    const { result } = renderHook(() => useDualScreen());
    expect(result.current).toBe(false);
    (window as { __ZUVO_DUO?: unknown }).__ZUVO_DUO = true;
    act(() => {
      vi.advanceTimersByTime(250);
    });
    expect(result.current).toBe(true);
  });

  it("useSceneSize follows the shell's scene width on the insets event", () => {
    Object.defineProperty(window, "innerWidth", { configurable: true, value: 1200 });
    Object.defineProperty(window, "innerHeight", { configurable: true, value: 800 });
    const { result } = renderHook(() => useSceneSize());
    expect(result.current.canvasWidth).toBe(1200);
    document.documentElement.style.setProperty("--zuvo-scene-width", "1600");
    act(() => {
      window.dispatchEvent(new Event("zuvo-insets"));
    });
    expect(result.current.canvasWidth).toBe(1600);
  });
});
