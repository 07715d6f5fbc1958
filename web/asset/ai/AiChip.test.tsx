import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { onAppEvent } from "../../foundation/events";
import type { AssetRef } from "../types";
import { AiChip } from "./AiChip";
import { AssetAiButton } from "./AssetAiButton";
import type { AnalysisLauncher } from "./launcher";

const launcher = () => ({ runAnalysis: vi.fn(), ask: vi.fn() }) satisfies AnalysisLauncher;
const BTC: AssetRef = { symbol: "BTC-USD", name: "Bitcoin", type: "CRYPTO" };

const rect = (left: number, top: number, width: number, height: number) =>
  ({ left, top, width, height, right: left + width, bottom: top + height, x: left, y: top }) as DOMRect;

/** The chip inside a clipping panel whose inner box is 300 px wide from x = 100, with the given height. */
function mountClipped(panelHeight: { value: number }) {
  const run = launcher();
  render(
    <div data-testid="panel" style={{ overflowX: "hidden", overflowY: "hidden" }}>
      <AiChip asset={BTC} launcher={run} />
    </div>,
  );
  const panel = screen.getByTestId("panel");
  panel.getBoundingClientRect = () => rect(100, 0, 300, panelHeight.value);
  Object.defineProperty(panel, "clientWidth", { get: () => 300 });
  Object.defineProperty(panel, "clientHeight", { get: () => panelHeight.value });
  screen.getByTestId("asset-ai-chip").getBoundingClientRect = () => rect(350, 20, 60, 20);
  return run;
}

function toasts() {
  const seen: string[] = [];
  const off = onAppEvent("zuvo:toast", (detail) => seen.push(`${detail.kind}: ${detail.message}`));
  return { seen, off };
}

const NO_ROOM = "info: Not enough room to open the Zuvo AI menu here. Make the panel taller.";

afterEach(() => vi.restoreAllMocks());

describe("the Zuvo AI chip", () => {
  it("lists the asset type's analyses and runs the chosen one with the asset's name", () => {
    const run = launcher();
    render(<AiChip asset={BTC} launcher={run} />);
    fireEvent.click(screen.getByTestId("asset-ai-chip"));
    const menu = screen.getByTestId("asset-ai-menu");
    expect(within(menu).getByText("Zuvo AI - BTC-USD")).toBeInTheDocument();
    expect(within(menu).getByText("Select an analysis type")).toBeInTheDocument();
    const rows = within(menu).getAllByRole("menuitem");
    expect(rows).toHaveLength(8);
    expect(rows[0]).toHaveTextContent("Full Overview");
    fireEvent.click(within(menu).getByText("Order Flow Analysis"));
    expect(run.runAnalysis).toHaveBeenCalledWith(
      { symbol: "BTC-USD", type: "CRYPTO", name: "Bitcoin" },
      "order-flow",
    );
    expect(screen.queryByTestId("asset-ai-menu")).toBeNull();
  });

  it("opens inside the clipping panel at 112 px of height and gives the toast at 111", () => {
    // The chip's bottom is at 40: the menu starts at 44 and keeps 8 px to the panel's bottom.
    const height = { value: 44 + 8 + 112 };
    mountClipped(height);
    const { seen, off } = toasts();
    fireEvent.click(screen.getByTestId("asset-ai-chip"));
    const menu = screen.getByTestId("asset-ai-menu");
    const { left, top, width, maxHeight } = menu.style;
    expect({ left, top, width, maxHeight }).toEqual({
      left: "136px",
      top: "44px",
      width: "256px",
      maxHeight: "112px",
    });
    fireEvent.click(screen.getByTestId("asset-ai-chip"));
    expect(screen.queryByTestId("asset-ai-menu")).toBeNull();

    height.value -= 1;
    fireEvent.click(screen.getByTestId("asset-ai-chip"));
    expect(screen.queryByTestId("asset-ai-menu")).toBeNull();
    expect(seen).toEqual([NO_ROOM]);
    off();
  });

  it("is placed again on a scroll anywhere and closes with focus back on the chip once the room is gone", () => {
    const height = { value: 600 };
    mountClipped(height);
    const { seen, off } = toasts();
    fireEvent.click(screen.getByTestId("asset-ai-chip"));
    expect(screen.getByTestId("asset-ai-menu").style.maxHeight).toBe("360px");
    height.value = 300;
    act(() => {
      window.dispatchEvent(new Event("resize"));
    });
    expect(screen.getByTestId("asset-ai-menu").style.maxHeight).toBe(`${300 - 8 - 44}px`);
    screen.getAllByRole("menuitem")[2]!.focus();
    height.value = 150;
    act(() => {
      screen.getByTestId("panel").dispatchEvent(new Event("scroll"));
    });
    expect(screen.queryByTestId("asset-ai-menu")).toBeNull();
    expect(document.activeElement).toBe(screen.getByTestId("asset-ai-chip"));
    expect(seen).toEqual([NO_ROOM]);
    off();
  });

  it("closes on a press outside and on Escape", () => {
    render(
      <>
        <AiChip asset={BTC} launcher={launcher()} />
        <p>outside</p>
      </>,
    );
    fireEvent.click(screen.getByTestId("asset-ai-chip"));
    fireEvent.pointerDown(screen.getByText("outside"));
    expect(screen.queryByTestId("asset-ai-menu")).toBeNull();
    fireEvent.click(screen.getByTestId("asset-ai-chip"));
    fireEvent.keyDown(screen.getAllByRole("menuitem")[0]!, { key: "Escape" });
    expect(screen.queryByTestId("asset-ai-menu")).toBeNull();
    expect(document.activeElement).toBe(screen.getByTestId("asset-ai-chip"));
  });
});

describe("a section's AI button", () => {
  it("runs the recommended analysis and lists the related ones, the first marked", () => {
    const run = launcher();
    render(<AssetAiButton symbol="gc=f" type="COMMODITY" section="supply-demand" launcher={run} />);
    const main = screen.getByRole("button", { name: /Analyze Supply\/Demand/ });
    expect(main).toHaveAttribute("title", "Run Supply & Demand on GC=F");
    fireEvent.click(main);
    expect(run.runAnalysis).toHaveBeenLastCalledWith({ symbol: "gc=f", type: "COMMODITY" }, "supply-demand");
    fireEvent.click(screen.getByRole("button", { name: "More analyses" }));
    const menu = screen.getByRole("menu");
    expect(within(menu).getByText("Zuvo AI Analysis")).toBeInTheDocument();
    expect(
      within(menu)
        .getAllByRole("menuitem")
        .map((row) => row.dataset.section),
    ).toEqual(["supply-demand", "trading-setup", "risk", "technical", "overview"]);
    expect(within(menu).getAllByRole("menuitem")[0]).toHaveTextContent("Recommended");
    fireEvent.click(within(menu).getByText("Risk Assessment"));
    expect(run.runAnalysis).toHaveBeenLastCalledWith({ symbol: "gc=f", type: "COMMODITY" }, "risk");
  });

  it("offers an unlisted section and the overview, and takes its own labels", () => {
    render(
      <AssetAiButton
        symbol="AAPL"
        type="STOCK"
        section="risk"
        labels={{ action: "Go", title: "Tip" }}
        launcher={launcher()}
      />,
    );
    expect(screen.getByRole("button", { name: /Go/ })).toHaveAttribute("title", "Tip");
    fireEvent.click(screen.getByRole("button", { name: "More analyses" }));
    expect(screen.getAllByRole("menuitem").map((row) => row.dataset.section)).toEqual(["risk", "overview"]);
  });
});
