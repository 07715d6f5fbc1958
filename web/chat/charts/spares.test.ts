// @vitest-environment node
import { describe, expect, it } from "vitest";
import { Spares } from "./spares";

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
});
