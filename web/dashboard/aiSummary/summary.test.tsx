import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { OutlookFrame, OutlookHandlers } from "../outlookStream";
import { AiSummaryWidget } from "./AiSummaryWidget";
import { moodOf, vixBand } from "./mood";
import { renderSummary } from "./renderSummary";
import { createOutlookSummary } from "./summaryStream";

/** A scripted stream: each start hands out its handlers and an abort signal. */
function scripted() {
  const runs: { handlers: OutlookHandlers; controller: AbortController }[] = [];
  const stream = vi.fn((handlers: OutlookHandlers) => {
    const controller = new AbortController();
    runs.push({ handlers, controller });
    return controller;
  });
  const frame = (run: number, value: OutlookFrame) => runs[run]?.handlers.onFrame(value);
  return { stream, runs, frame };
}

const chunk = (content: string) => ({ type: "summary_chunk", content });

describe("createOutlookSummary", () => {
  it("clears everything on a refresh and never lets the old stream's frames in", () => {
    const { stream, runs, frame } = scripted();
    const summary = createOutlookSummary(stream);
    summary.start();
    frame(0, { type: "data", section: "macro_indicators", data: { vix: { level: 12 } } });
    frame(0, chunk("Old "));
    expect(summary.getState()).toMatchObject({
      status: "streaming",
      text: "Old ",
      indicators: { vix: { level: 12 } },
    });
    summary.start();
    expect(runs[0]?.controller.signal.aborted).toBe(true);
    expect(summary.getState()).toMatchObject({ status: "streaming", text: "", indicators: null });
    frame(0, chunk("late "));
    runs[0]?.handlers.onEnd();
    runs[0]?.handlers.onError(new Error("late"));
    frame(1, chunk("New"));
    frame(1, { type: "done", generatedAt: "2026-12-16T14:00:00Z", summarySource: "ai" });
    expect(summary.getState()).toEqual({
      status: "done",
      text: "New",
      indicators: null,
      generatedAt: "2026-12-16T14:00:00Z",
      summarySource: "ai",
    });
  });

  it.each([
    ["an end without a done frame", (h: OutlookHandlers) => h.onEnd(), "done"],
    ["an error frame", (h: OutlookHandlers) => h.onFrame({ type: "error" }), "error"],
    ["a transport failure", (h: OutlookHandlers) => h.onError(new Error("down")), "error"],
  ])("ends the stream on %s as %s", (_, finish, status) => {
    const { stream, runs } = scripted();
    const summary = createOutlookSummary(stream);
    summary.start();
    const handlers = runs[0]?.handlers as OutlookHandlers;
    handlers.onFrame(chunk("Text"));
    finish(handlers);
    expect(summary.getState()).toMatchObject({ status, text: "Text" });
  });

  it("keeps an error when the stream ends after it, and drops frames once disposed", () => {
    const { stream, runs } = scripted();
    const summary = createOutlookSummary(stream);
    summary.start();
    runs[0]?.handlers.onFrame({ type: "error" });
    runs[0]?.handlers.onEnd();
    expect(summary.getState().status).toBe("error");
    summary.start();
    summary.dispose();
    expect(runs[1]?.controller.signal.aborted).toBe(true);
    runs[1]?.handlers.onFrame(chunk("after"));
    expect(summary.getState().text).toBe("");
  });
});

describe("moods and VIX bands", () => {
  it.each([
    ["A rally despite a decline elsewhere", "bullish"],
    ["Stocks DECLINE on a sell-off", "bearish"],
    ["A choppy, cautious session", "mixed"],
    ["Markets trade range-bound", "neutral"],
    ["Nothing to report", null],
  ])("reads %j as %s", (text, mood) => {
    expect(moodOf(text)).toBe(mood);
  });

  it.each([
    [14.9, "low"],
    [15, "normal"],
    [19.99, "normal"],
    [20, "elevated"],
    [30, "fear"],
  ])("puts a VIX of %s in the %s band", (level, band) => {
    expect(vixBand(level)).toBe(band);
  });
});

const html = (text: string) =>
  render(<div data-testid="out">{renderSummary(text)}</div>).getByTestId("out").innerHTML;

describe("renderSummary", () => {
  afterEach(() => document.body.replaceChildren());

  it.each([
    ["# Title", /^<h3[^>]*>Title<\/h3>$/],
    ["## Section", /^<h3[^>]*>Section<\/h3>$/],
    ["### Sub", /^<h4[^>]*>Sub<\/h4>$/],
    ["- one", /^<p[^>]*data-line="bullet"[^>]*><span aria-hidden="true">•<\/span><span>one<\/span><\/p>$/],
    ["* two", /<span>two<\/span>/],
    ["12. twelfth", /^<p[^>]*data-line="numbered"[^>]*>12\. twelfth<\/p>$/],
    ["**bold** and *it*", /^<p><strong>bold<\/strong> and <em>it<\/em><\/p>$/],
    ["2*3*4", /^<p>2\*3\*4<\/p>$/],
    ["a *word* here", /^<p>a <em>word<\/em> here<\/p>$/],
    ["a * spaced * pair", /^<p>a \* spaced \* pair<\/p>$/],
    ["snake*case*word", /^<p>snake\*case\*word<\/p>$/],
    [
      "<b>markup</b> & <script>x</script>",
      /^<p>&lt;b&gt;markup&lt;\/b&gt; &amp; &lt;script&gt;x&lt;\/script&gt;<\/p>$/,
    ],
  ])("renders %j", (text, pattern) => {
    expect(html(text)).toMatch(pattern);
  });

  it("skips blank lines and turns a run of pipe lines into a table without its separator", () => {
    const { container } = render(
      <div>{renderSummary("Intro\n\n| Sector | Move |\n| --- | :-: |\n|  Tech | **+1%** |\nAfter")}</div>,
    );
    const rows = [...container.querySelectorAll("tr")].map((row) =>
      [...row.querySelectorAll("th,td")].map((cell) => cell.textContent),
    );
    expect(rows).toEqual([
      ["Sector", "Move"],
      ["Tech", "+1%"],
    ]);
    expect(container.querySelector("td strong")?.textContent).toBe("+1%");
    expect([...container.querySelectorAll("div > p")].map((p) => p.textContent)).toEqual(["Intro", "After"]);
  });
});

describe("AiSummaryWidget", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("streams at mount, restarts on refresh without the old text, and badges the mood", () => {
    const { stream, runs, frame } = scripted();
    const view = render(<AiSummaryWidget stream={stream} />);
    expect(screen.getByText("Analyzing markets...")).toBeInTheDocument();
    const refresh = screen.getByRole("button", { name: "Refresh summary" });
    expect(refresh).toBeDisabled();
    act(() => frame(0, chunk("Stocks rally.")));
    expect(screen.getByTestId("ai-summary-mood")).toHaveTextContent("Bullish");
    expect(screen.getByTestId("ai-summary-cursor")).toBeInTheDocument();
    act(() => frame(0, { type: "done", generatedAt: "2026-12-16T14:05:00Z", summarySource: "ai" }));
    expect(screen.getByTestId("ai-summary-powered")).toHaveTextContent("Powered by Zuvo AI");
    act(() => refresh.click());
    expect(stream).toHaveBeenCalledTimes(2);
    act(() => frame(0, chunk(" OLD")));
    act(() => frame(1, chunk("Markets flat.")));
    expect(screen.getByTestId("ai-summary-text")).toHaveTextContent(/^Markets flat\.$/);
    view.unmount();
    expect(runs[1]?.controller.signal.aborted).toBe(true);
  });

  it("shows no badge and no credit for a data-only summary", () => {
    const { stream, frame } = scripted();
    render(<AiSummaryWidget stream={stream} />);
    act(() => frame(0, chunk("A rally in data")));
    act(() => frame(0, { type: "done", summarySource: "data_only" }));
    expect(screen.getByTestId("ai-summary-text")).toHaveTextContent("A rally in data");
    expect(screen.queryByTestId("ai-summary-mood")).toBeNull();
    expect(screen.queryByTestId("ai-summary-powered")).toBeNull();
  });

  it("shows the indicator block with the breadth signal and the sector leaders and laggards", () => {
    const { stream, frame } = scripted();
    render(<AiSummaryWidget stream={stream} />);
    act(() =>
      frame(0, {
        type: "data",
        section: "macro_indicators",
        data: {
          vix: { level: 22.34, changePercent: -1.25 },
          dxy: { level: 104.123, changePercent: 0.2 },
          treasuryYields: { spread2Y10Y: -0.184, isInverted: true },
          breadth: { advancers: 120, decliners: 0, signal: "BULLISH", percentAbove50dma: 61.6 },
          sectorPerformance: [
            { sector: "Tech", avgChange: 1.8 },
            { sector: "Energy", avgChange: -0.6 },
            { sector: "Health", avgChange: 0.4 },
            { sector: "Utilities", avgChange: -1.1 },
          ],
        },
      }),
    );
    const block = screen.getByTestId("ai-summary-indicators");
    expect(block).toHaveTextContent("VIX22.3-1.3%Elevated");
    expect(block).toHaveTextContent("DXY104.12+0.2%");
    expect(block).toHaveTextContent("10Y-2Y-18 bps INV");
    expect(block).toHaveTextContent("A/D—Bullish");
    expect(screen.getByTitle("No decliners: the A/D ratio has no value")).toBeInTheDocument();
    expect(block).toHaveTextContent(">50d: 62%");
    expect(block).toHaveTextContent("120A / 0D");
    expect(block).toHaveTextContent("Leaders: Tech +1.8%, Health +0.4%, Energy -0.6%");
    expect(block).toHaveTextContent("Laggards: Utilities -1.1%, Energy -0.6%, Health +0.4%");
  });
});
