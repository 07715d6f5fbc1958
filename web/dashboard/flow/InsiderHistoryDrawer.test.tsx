// The insider drawer asks for the name, period and chosen company, drops an answer that arrives
// for a name no longer shown, and opens only for names that pass the name rule.
import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { emitAppEvent } from "../../foundation/events";
import { analytics } from "../../telemetry";
import { flowApi, type InsiderHistory, normalizeInsiderHistory } from "./api";
import { useInsiderDrawer } from "./InsiderActivity";
import { InsiderHistoryDrawer } from "./InsiderHistoryDrawer";

const history = (name: string, extra: Record<string, unknown> = {}): InsiderHistory =>
  normalizeInsiderHistory({ insider: { name }, summary: { totalTransactions: 1 }, ...extra });

function deferred<T>() {
  let resolve: (value: T) => void = () => {};
  const promise = new Promise<T>((r) => {
    resolve = r;
  });
  return { promise, resolve };
}

describe("InsiderHistoryDrawer", () => {
  it("drops a late answer for the previous name", async () => {
    const first = deferred<InsiderHistory>();
    const second = deferred<InsiderHistory>();
    const fetch = vi.spyOn(flowApi, "fetchInsiderHistory");
    fetch.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise);
    const { rerender } = render(<InsiderHistoryDrawer name="Jane Alvarez" onClose={() => {}} />);
    rerender(<InsiderHistoryDrawer name="Tim Cook" onClose={() => {}} />);
    await act(async () => second.resolve(history("Tim Cook")));
    await act(async () => first.resolve(history("Jane Alvarez")));
    expect(screen.getByTestId("drawer-name")).toHaveTextContent("Tim Cook");
    expect(fetch.mock.calls).toEqual([
      ["Jane Alvarez", 365, null],
      ["Tim Cook", 365, null],
    ]);
  });

  it("a disambiguation row sets the CIK, a second click clears it, and a new name starts without it", async () => {
    const options = {
      disambiguationRequired: true,
      possibleInsiders: [
        { cik: "0001234567", primaryCompany: "AAPL", primaryCompanyName: "Apple Inc.", transactionCount: 14 },
        { cik: "0007654321", primaryCompanyName: "Family Office", transactionCount: 3 },
      ],
    };
    const fetch = vi.spyOn(flowApi, "fetchInsiderHistory").mockResolvedValue(history("John Smith", options));
    const { rerender } = render(<InsiderHistoryDrawer name="John Smith" onClose={() => {}} />);
    await act(async () => {});
    expect(screen.getByTestId("disambiguation")).toHaveTextContent("across 2 companies.");
    fireEvent.click(screen.getAllByTestId("cik-row")[0] as HTMLElement);
    await act(async () => {});
    expect(fetch).toHaveBeenLastCalledWith("John Smith", 365, "0001234567");
    expect(screen.getByTestId("disambiguation")).toHaveTextContent("Click “Show all” to see combined data.");
    fireEvent.click(screen.getByRole("button", { name: "90d" }));
    await act(async () => {});
    expect(fetch).toHaveBeenLastCalledWith("John Smith", 90, "0001234567");
    rerender(<InsiderHistoryDrawer name="Jon Smyth" onClose={() => {}} />);
    await act(async () => {});
    expect(fetch).toHaveBeenLastCalledWith("Jon Smyth", 90, null);
  });

  it("closes on Escape and on the backdrop", async () => {
    vi.spyOn(flowApi, "fetchInsiderHistory").mockResolvedValue(history("Jane Alvarez"));
    const onClose = vi.fn();
    render(<InsiderHistoryDrawer name="Jane Alvarez" onClose={onClose} />);
    await act(async () => {});
    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.click(screen.getByTestId("drawer-backdrop"));
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});

describe("opening the drawer", () => {
  it.each([
    ["Jane Alvarez", "Jane Alvarez"],
    ["3M Holdings Trust", null],
  ])("the bus event with %s opens %s", (name, opened) => {
    const emit = vi.spyOn(analytics, "emit").mockImplementation(() => {});
    const { result } = renderHook(() => useInsiderDrawer());
    act(() => emitAppEvent("zuvo:open-insider-history", { name }));
    expect(result.current.name).toBe(opened);
    expect(emit).toHaveBeenCalledTimes(opened === null ? 0 : 1);
    if (opened) expect(emit).toHaveBeenCalledWith("insider", "cluster_viewed", { daysWindow: 90 });
  });
});
