// The energy panel refreshes every five minutes even while the page is hidden, and a failed
// refresh keeps the shown answer and marks the footer.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const get = vi.fn<(path: string) => Promise<unknown>>();
vi.mock("../../session/api", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../session/api")>()),
  apiClient: { get: (path: string) => get(path) },
}));

const { EnergyPanel, ENERGY_INTERVAL_MS } = await import("./EnergyPanel");

const answer = {
  asOf: "2026-12-16T10:00:00Z",
  spots: [{ symbol: "CL", label: "WTI", price: 71.4, changePct: 1, spark5d: [1] }],
  petroleum: {
    weekEnded: "2026-12-11",
    series: [
      { id: "WPULEUS3", label: "Utilisation", value: 89, unit: "%", wowDelta: 0.5, history12w: [1, 2, 3] },
      { id: "WCESTUS1", label: "Crude", value: 431_200, unit: "kbbl", wowDelta: 2100 },
    ],
  },
  natgas: {
    weekEnded: "2026-12-11",
    lower48: { stocks: 3600 },
    regions: [{ id: "east", stocks: 900, fiveYearAvg: 1000 }],
  },
};

beforeEach(() => {
  vi.useFakeTimers();
  get.mockReset();
});
afterEach(() => vi.useRealTimers());

const flush = () => act(async () => {});

describe("EnergyPanel", () => {
  it("keeps the last answer when a refresh fails, also while the page is hidden", async () => {
    get.mockResolvedValueOnce(answer);
    render(<EnergyPanel />);
    await flush();
    expect(screen.getByTitle("5-day chart unavailable")).toHaveTextContent("no 5d");
    const tiles = screen.getAllByTestId("wpsr-tile");
    expect(tiles.map((tile) => tile.dataset.tone)).toEqual(["good", "bad"]);
    expect(screen.getByTestId("storage-pct")).toHaveAttribute("data-tone", "good");
    expect(screen.getByTestId("storage-pct")).toHaveTextContent("90.0% of 5y avg");

    vi.spyOn(document, "visibilityState", "get").mockReturnValue("hidden");
    get.mockRejectedValueOnce(new Error("Energy: missing asOf"));
    await act(async () => {
      vi.advanceTimersByTime(ENERGY_INTERVAL_MS);
    });
    expect(get).toHaveBeenCalledTimes(2);
    expect(screen.getByTestId("refresh-failed")).toHaveTextContent("refresh failed");
    expect(screen.getByTestId("energy-panel")).toHaveTextContent("Utilisation");
  });

  it("shows the error panel without data, and its retry loads again", async () => {
    get.mockRejectedValueOnce(new Error("Energy: payload is not an object"));
    render(<EnergyPanel />);
    await flush();
    get.mockResolvedValueOnce(answer);
    fireEvent.click(screen.getByRole("button", { name: /retry/i }));
    await flush();
    expect(screen.getByTestId("energy-panel")).toBeInTheDocument();
  });

  it("expands a weekly series to its 12-week line", async () => {
    get.mockResolvedValueOnce(answer);
    render(<EnergyPanel />);
    await flush();
    const [withHistory, without] = screen.getAllByTestId("wpsr-tile");
    fireEvent.click(withHistory as HTMLElement);
    fireEvent.click(without as HTMLElement);
    expect(withHistory?.querySelector("svg")).not.toBeNull();
    expect(without).toHaveTextContent("12-week history loads on demand");
  });
});
