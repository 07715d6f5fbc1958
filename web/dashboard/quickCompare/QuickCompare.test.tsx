// Bars of an older range never land after a window switch; a bad last close changes no return.
import { act, render, renderHook, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { BarRange, PriceBar } from "../../asset/types";
import { QuickCompareWidget, usePinBars } from "./QuickCompare";
import { useQuickCompareStore } from "./store";

const NOW = new Date("2026-12-16T15:00:00Z");
const barAt = (daysAgo: number, close: number): PriceBar => {
  const time = NOW.getTime() / 1000 - daysAgo * 86_400;
  return { time, open: close, high: close, low: close, close };
};

vi.mock("../../asset", async (original) => ({
  ...(await original<typeof import("../../asset")>()),
  fetchBars: async () => [barAt(3, 100), barAt(2, 110), barAt(1, Number.NaN)],
}));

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

describe("quick compare returns", () => {
  it.each([
    "price",
    "return",
  ] as const)("in %s mode reads the last good close's return, not NaN", async (mode) => {
    useQuickCompareStore.setState({
      pinnedSymbols: [{ symbol: "ZZQ2", assetType: "STOCK" }],
      mode,
      window: "1M",
    });
    render(<QuickCompareWidget now={() => NOW} />);
    const shown = await screen.findByTestId(mode === "price" ? "compare-card" : "compare-chip");
    await vi.waitFor(() => expect(shown.textContent).toContain("+10.00%"));
    expect(shown.textContent).not.toContain("NaN");
  });
});
