// @vitest-environment node
import { describe, expect, it } from "vitest";
import { Spares } from "./spares";
import { idlePeriods } from "./testing";

describe("chart spares", () => {
  it("keeps up to its maximum, discards the rest, and hands back the last kept first", () => {
    const discarded: string[] = [];
    const spares = new Spares<string>(2, (s) => discarded.push(s));
    for (const s of ["a", "b", "c"]) spares.give(s);
    expect(spares.size).toBe(2);
    expect(discarded).toEqual(["c"]);
    expect(spares.take()).toBe("b");
    expect(spares.take()).toBe("a");
    expect(spares.take()).toBeUndefined();
    spares.give("d");
    expect(discarded).toEqual(["c"]);
    expect(spares.take()).toBe("d");
  });

  it("makes spares taken again ahead, one a long enough idle period, up to its maximum", () => {
    const idle = idlePeriods();
    let made = 0;
    let like: string | null = null;
    const spares = new Spares<string>(2, () => {}, {
      make: () => (like ? `${like}${++made}` : null),
      idle,
      minIdleMs: 30,
    });
    // Nothing to make one like yet: nothing is made, and nothing more is asked.
    expect(spares.take()).toBeUndefined();
    idle.pass(50);
    expect(spares.size).toBe(0);
    expect(idle.waiting).toBe(0);

    like = "chart";
    spares.take();
    // A short idle period (the page is scrolled) makes nothing and waits for the next one.
    idle.pass(10);
    expect(spares.size).toBe(0);
    idle.pass(40);
    idle.pass(40);
    expect(spares.size).toBe(2);
    expect(idle.waiting).toBe(0);
    // Full: what is given back beside them is discarded, so no more than the maximum ever exist.
    expect(spares.take()).toBe("chart2");
    spares.give("back");
    idle.pass(40);
    expect(spares.size).toBe(2);
    expect(made).toBe(2);
  });
});
