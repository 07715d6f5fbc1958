// The macro widget over a store of its own: a failed refresh keeps the shown data and marks it
// "stale"; a failure without data offers the retry.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { MacroDashboard } from "./MacroDashboard";
import { normalizeMacroDashboard } from "./normalize";
import { createMacroStore } from "./store";

vi.mock("./index", async () => {
  const store = await import("./store");
  return {
    useMacroPolling: () => undefined,
    useMacroStore: store.createMacroStore({ fetchMacroDashboard: vi.fn(), now: Date.now }),
  };
});

const data = normalizeMacroDashboard({
  asOf: "2026-12-16T10:00:00Z",
  yieldCurve: {
    tenors: [
      { label: "2Y", yield: 4.2 },
      { label: "10Y", yield: 4.05 },
    ],
    spread2s10s: -0.15,
    inverted: true,
  },
  fx: [{ symbol: "EURUSD", label: "EUR/USD", price: 1.0842, changePct: -0.2, spark5d: [1.08, 1.09] }],
});

describe("MacroDashboard", () => {
  it("keeps the data on a failed refresh and says it is stale", async () => {
    const fetchMacroDashboard = vi.fn().mockResolvedValueOnce(data).mockRejectedValueOnce(new Error("503"));
    const store = createMacroStore({ fetchMacroDashboard, now: Date.now });
    await store.getState().refresh();
    render(<MacroDashboard store={store} />);
    expect(screen.getByTestId("macro-spread")).toHaveTextContent("2s10s -15 bps INV");
    expect(screen.getByText("1.084")).toBeInTheDocument();
    expect(screen.getByTestId("macro-footer")).not.toHaveTextContent("stale");
    await act(() => store.getState().refresh());
    expect(screen.getByTestId("macro-footer")).toHaveTextContent("stale");
    expect(screen.getByText("EUR/USD")).toBeInTheDocument();
  });

  it("without data a failure shows the retry, which refreshes", async () => {
    const fetchMacroDashboard = vi.fn().mockRejectedValueOnce(new Error("503")).mockResolvedValueOnce(data);
    const store = createMacroStore({ fetchMacroDashboard, now: Date.now });
    await store.getState().refresh();
    render(<MacroDashboard store={store} />);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: /retry/i })));
    expect(fetchMacroDashboard).toHaveBeenCalledTimes(2);
    expect(screen.getByTestId("macro-dashboard")).toBeInTheDocument();
  });
});
