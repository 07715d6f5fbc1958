// A crypto heat map's refresh of 250 tiles with new prices, rendered into the mounted map, against
// mounting the map afresh with the same answer. Prints the time ratio and how many tiles the
// refreshes remounted (goal: none).
import { act, render } from "@testing-library/react";
import { createElement } from "react";
import { afterAll, beforeAll, bench, describe, vi } from "vitest";
import type { HeatmapTileData } from "../web/dashboard/heatmap/api";
import { TileField } from "../web/dashboard/heatmap/TileField";
import { createTimings, reportMeasure } from "./report";

const counts = vi.hoisted(() => ({ mounts: 0 }));

vi.mock("../web/dashboard/heatmap/HeatmapTile", async (importOriginal) => {
  const original = await importOriginal<typeof import("../web/dashboard/heatmap/HeatmapTile")>();
  const React = await import("react");
  function CountedTile(props: Parameters<typeof original.HeatmapTile>[0]) {
    React.useEffect(() => {
      counts.mounts += 1;
    }, []);
    return React.createElement(original.HeatmapTile, props);
  }
  return { ...original, HeatmapTile: CountedTile };
});

vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockReturnValue(1200);
vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(700);

const COUNT = 250;
const tiles = (step: number): HeatmapTileData[] =>
  Array.from({ length: COUNT }, (_, i) => ({
    symbol: `C${i}USD`,
    name: `Coin ${i}`,
    sector: null,
    marketCap: 1e12 / (i + 1),
    price: 100 + i + step / 10,
    changePct: (((i + step) % 13) - 6) / 2,
    changePctIntraday: null,
    volume: 1e6,
    assetType: "CRYPTO",
  }));

const { timed, perRun } = createTimings();
let step = 0;
// Mounted once the test set-up has given the file its fresh page.
let mounted: ReturnType<typeof render>;
beforeAll(() => {
  mounted = render(createElement(TileField, { tiles: tiles(0) }));
});
const OPTIONS = { warmupIterations: 20, time: 1_000 };

describe("heat-map refresh", () => {
  bench(
    "250 tiles refreshed in place",
    () =>
      timed("refresh", () => {
        step += 1;
        act(() => mounted.rerender(createElement(TileField, { tiles: tiles(step) })));
      }),
    OPTIONS,
  );
  bench(
    "250 tiles mounted afresh",
    () =>
      timed("mount", () => {
        step += 1;
        const fresh = render(createElement(TileField, { tiles: tiles(step) }));
        fresh.unmount();
      }),
    OPTIONS,
  );
});

afterAll(() => {
  const before = counts.mounts;
  act(() => mounted.rerender(createElement(TileField, { tiles: tiles(step + 1) })));
  reportMeasure({
    name: "heat-map refresh of 250 tiles",
    ours: perRun("refresh"),
    baseline: perRun("mount"),
    unit: "ms",
    baselineName: "mounting the map afresh with the same tiles",
    goal: "< 1×, no tile remounted",
    note: `tiles remounted by a refresh: ${counts.mounts - before}`,
  });
  mounted.unmount();
});
