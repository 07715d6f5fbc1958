// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { followSize } from "./sizes";

type Callback = (entries: { target: object; contentRect: { width: number; height: number } }[]) => void;

let made: { callback: Callback; watched: Set<object>; disconnected: boolean }[] = [];
beforeEach(() => {
  made = [];
  vi.stubGlobal(
    "ResizeObserver",
    class {
      private readonly record: (typeof made)[number];
      constructor(callback: Callback) {
        this.record = { callback, watched: new Set(), disconnected: false };
        made.push(this.record);
      }
      observe(el: object) {
        this.record.watched.add(el);
      }
      unobserve(el: object) {
        this.record.watched.delete(el);
      }
      disconnect() {
        this.record.disconnected = true;
        this.record.watched.clear();
      }
    },
  );
});
afterEach(() => {
  vi.unstubAllGlobals();
});

const report = (...changes: [object, number, number][]) =>
  made
    .at(-1)!
    .callback(changes.map(([target, width, height]) => ({ target, contentRect: { width, height } })));

describe("chart sizes", () => {
  it("watches every chart with one observer and resizes only on a change of whole pixels", () => {
    const [a, b] = [{}, {}];
    const resizedA = vi.fn();
    const resizedB = vi.fn();
    const stopA = followSize(a as Element, { width: 300, height: 220 }, resizedA);
    const stopB = followSize(b as Element, { width: 280, height: 220 }, resizedB);
    expect(made).toHaveLength(1);

    // The first report of each is the size it was made at; fractions of a pixel are no change.
    report([a, 300.4, 220], [b, 280, 220.7]);
    report([a, 299.5, 220]);
    report([b, 0, 0]);
    expect(resizedA.mock.calls).toEqual([[{ width: 299, height: 220 }]]);
    expect(resizedB).not.toHaveBeenCalled();
    // A container laid out again after being hidden is resized to its new size.
    report([b, 320, 220]);
    expect(resizedB.mock.calls).toEqual([[{ width: 320, height: 220 }]]);

    stopA();
    stopA();
    report([a, 200, 220]);
    expect(resizedA).toHaveBeenCalledTimes(1);
    expect(made[0]!.disconnected).toBe(false);
    stopB();
    expect(made[0]!.disconnected).toBe(true);
    // The next chart gets a fresh observer.
    followSize({} as Element, { width: 1, height: 1 }, () => {});
    expect(made).toHaveLength(2);
  });
});
