// @vitest-environment node
import { describe, expect, it } from "vitest";
import { IdleQueue } from "./idleQueue";
import { idlePeriods } from "./testing";

function queue() {
  const idle = idlePeriods();
  let now = 0;
  const ran: string[] = [];
  const q = new IdleQueue(idle, 8, 300, () => now);
  const add = (name: string, job = () => void ran.push(name)) => q.add(job);
  const wait = (ms: number) => {
    now += ms;
  };
  return { idle, ran, add, wait };
}

describe("chart work in idle periods", () => {
  it("runs one job a long enough idle period, in the order asked, and none in a short one", () => {
    const { idle, ran, add } = queue();
    add("a");
    add("b");
    // The page is scrolled: its idle periods are too short to draw in.
    idle.pass(3);
    idle.pass(7.9);
    expect(ran).toEqual([]);
    idle.pass(8);
    expect(ran).toEqual(["a"]);
    idle.pass(16);
    expect(ran).toEqual(["a", "b"]);
    // Nothing left: no more idle periods are asked for.
    expect(idle.waiting).toBe(0);
  });

  it("runs a job that waited its longest in the next idle period, however short", () => {
    const { idle, ran, add, wait } = queue();
    add("a");
    wait(299);
    idle.pass(0);
    expect(ran).toEqual([]);
    wait(1);
    idle.pass(0);
    expect(ran).toEqual(["a"]);
  });

  it("skips a job taken out before its turn, and goes on after one that throws", () => {
    const { idle, ran, add } = queue();
    add("broken", () => {
      throw new Error("no canvas");
    });
    const cancel = add("cancelled");
    add("c");
    cancel();
    expect(() => idle.pass(16)).toThrow("no canvas");
    idle.pass(16);
    expect(ran).toEqual(["c"]);
    expect(idle.waiting).toBe(0);
  });
});
