// The explorer's watchlist pane with 500 entries in 40 folders: one 30-second price refresh (every
// entry gets a new price) against the pane's first render of the same list.
import { act, cleanup, render } from "@testing-library/react";
import { createElement } from "react";
import { afterAll, bench, describe } from "vitest";
import { useAssetStore } from "../web/watchlists";
import { WatchlistPane } from "../web/watchlists/pane/WatchlistPane";
import type { WatchlistAsset, WatchlistFolder, WatchlistGroup } from "../web/watchlists/types";
import { reportMeasure } from "./report";

const ENTRIES = 500;
const FOLDERS = 40;
const PER_FOLDER = 10;

const entries = (round: number): WatchlistAsset[] =>
  Array.from({ length: ENTRIES }, (_, i) => ({
    symbol: `S${i}`,
    name: `Stock ${i}`,
    type: "STOCK",
    price: 100 + i + round / 100,
    changePercent: ((i + round) % 7) - 3,
    currency: "USD",
  }));

// Half the folders at the top, each holding one nested folder; 400 entries in folders, 100 loose.
const folders: WatchlistFolder[] = Array.from({ length: FOLDERS }, (_, i) => ({
  id: `folder-${i}`,
  name: `Folder ${i}`,
  parentId: i % 2 === 1 ? `folder-${i - 1}` : null,
  items: Array.from({ length: PER_FOLDER }, (_, k) => `S${i * PER_FOLDER + k}`),
  expanded: true,
}));

function apply(round: number) {
  const group: WatchlistGroup = { id: "w1", name: "Main", symbols: entries(round), itemIdMap: {} };
  useAssetStore.setState({
    watchlists: [group],
    activeWatchlistId: "w1",
    watchlist: group.symbols,
    watchlistId: "w1",
    folders,
  });
}

const totals = new Map<string, { ms: number; runs: number }>();
function timed(name: string, run: () => void): void {
  const start = performance.now();
  run();
  const entry = totals.get(name) ?? { ms: 0, runs: 0 };
  entry.ms += performance.now() - start;
  entry.runs += 1;
  totals.set(name, entry);
}
const perRun = (name: string) => {
  const entry = totals.get(name);
  return entry && entry.runs > 0 ? entry.ms / entry.runs : Number.NaN;
};

const OPTIONS = { warmupIterations: 3, time: 3_000 };
const pane = () => createElement(WatchlistPane, { onResizeStart: () => {}, resizeHandlePosition: "bottom" });

let round = 0;

describe(`watchlist pane: ${ENTRIES} entries in ${FOLDERS} folders`, () => {
  bench(
    "baseline: first render",
    () => {
      apply(0);
      timed("first", () => {
        act(() => {
          render(pane());
        });
      });
      cleanup();
    },
    OPTIONS,
  );

  bench(
    "price refresh of every entry",
    () => {
      apply(round);
      render(pane());
      for (let i = 0; i < 5; i++) {
        round += 1;
        timed("refresh", () => {
          act(() => apply(round));
        });
      }
      cleanup();
    },
    OPTIONS,
  );
});

afterAll(() => {
  reportMeasure({
    name: "watchlist price refresh",
    ours: perRun("refresh"),
    baseline: perRun("first"),
    unit: "ms",
    baselineName: `the pane's first render of ${ENTRIES} entries in ${FOLDERS} folders`,
    goal: "≤ 0.3×",
  });
});
