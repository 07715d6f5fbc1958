// Bars of an older range never land after a window switch.
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import type { BarRange, PriceBar } from "../../asset/types";
import { usePinBars } from "./QuickCompare";

describe("pin bars", () => {
  it("drops an old range's answer that arrives after the switch", async () => {
    const pending: { range: BarRange; resolve: (bars: PriceBar[]) => void }[] = [];
    const load = (_symbol: string, _type: string, range: BarRange) =>
      new Promise<PriceBar[]>((resolve) => pending.push({ range, resolve }));
    const pins = [{ symbol: "ZZQ1", assetType: "STOCK" }];
    const { result, rerender } = renderHook(({ range }) => usePinBars(pins, range, load), {
      initialProps: { range: "3M" as BarRange },
    });
    expect(result.current.ZZQ1).toEqual({ status: "loading" });
    rerender({ range: "1Y" });
    const bar = (close: number): PriceBar => ({ time: 1, open: close, high: close, low: close, close });
    await act(async () => pending.find((p) => p.range === "1Y")?.resolve([bar(2)]));
    await act(async () => pending.find((p) => p.range === "3M")?.resolve([bar(1)]));
    expect(result.current.ZZQ1).toEqual({ status: "ready", bars: [bar(2)] });
  });
});
