// @vitest-environment node
import { describe, expect, it } from "vitest";
import { deferred } from "../../test/deferred";
import { RequestLimiter } from "./limiter";

describe("RequestLimiter", () => {
  it("never runs more than its limit and starts waiting tasks first in, first out", async () => {
    const limiter = new RequestLimiter(3);
    const started: number[] = [];
    let running = 0;
    let peak = 0;
    const gates = Array.from({ length: 10 }, () => deferred());
    const results = gates.map((gate, i) =>
      limiter.run(async () => {
        started.push(i);
        running += 1;
        peak = Math.max(peak, running);
        try {
          await gate.promise;
        } finally {
          running -= 1;
        }
        return i;
      }),
    );
    expect(started).toEqual([0, 1, 2]);
    expect(limiter.waiting).toBe(7);
    // Finish out of order: the freed slots go to the oldest waiting tasks.
    gates[1]!.resolve();
    await results[1];
    gates[2]!.reject(new Error("boom"));
    await expect(results[2]).rejects.toThrow("boom");
    await Promise.resolve();
    expect(started).toEqual([0, 1, 2, 3, 4]);
    for (const gate of gates) gate.resolve();
    expect(await Promise.all(results.filter((_, i) => i !== 2))).toEqual([0, 1, 3, 4, 5, 6, 7, 8, 9]);
    expect(peak).toBe(3);
    expect(limiter.active).toBe(0);
    expect(started).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9]);
  });

  it("frees the slot when a task throws before returning a promise", async () => {
    const limiter = new RequestLimiter(1);
    await expect(
      limiter.run(() => {
        throw new Error("sync");
      }),
    ).rejects.toThrow("sync");
    expect(await limiter.run(async () => "next")).toBe("next");
    expect(limiter.active).toBe(0);
  });
});
