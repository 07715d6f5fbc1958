// The research tab reads list answers of every shape, asks for 40, tries again when it comes back
// into view after a failure, and renders a hostile article without running or linking anything.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import * as opener from "../../shell/opener";
import { useLayoutStore } from "../../workspace";
import { articleList, categoryLabel, createResearchApi, researchApi, tickersOf } from "./api";
import { ArticleMarkdown } from "./Markdown";
import { ResearchPanel } from "./ResearchPanel";

const item = { id: "a1", title: "One", tickers: "AAPL, MSFT, , NVDA" };

describe("research answers", () => {
  it.each([
    [[item]],
    [{ articles: [item] }],
    [{ data: [item] }],
    [{ items: [item] }],
    [{ results: [item] }],
    [{ articles: "x", results: [item] }],
  ])("reads the list of %j", (answer) => {
    expect(articleList(answer).map((a) => a.id)).toEqual(["a1"]);
  });

  it.each([[null], [{ articles: {} }], ["text"]])("reads %j as empty", (answer) => {
    expect(articleList(answer)).toEqual([]);
  });

  it("splits ticker texts, keeps eight at most, and labels categories", () => {
    expect(tickersOf("AAPL, MSFT, , NVDA")).toEqual(["AAPL", "MSFT", "NVDA"]);
    expect(tickersOf(["A", 1, "B", "C", "D", "E", "F", "G", "H", "I"])).toHaveLength(8);
    expect(categoryLabel("market_outlook")).toBe("Market Outlook");
  });

  it("encodes the category and id and sends the limit", async () => {
    const get = vi.fn(async (_path: string) => []);
    const api = createResearchApi(get);
    await api.fetchResearchByCategory("a/b c", 40);
    await api.fetchLatestResearch(40);
    await api.fetchResearchArticle("x/1").catch(() => undefined);
    expect(get.mock.calls.map(([path]) => path)).toEqual([
      "/analysis/category/a%2Fb%20c?limit=40",
      "/analysis/latest?limit=40",
      "/analysis/x%2F1",
    ]);
  });
});

describe("ResearchPanel", () => {
  it("reloads when the page becomes visible after a failed load, and not after a good one", async () => {
    vi.spyOn(researchApi, "fetchResearchCategories").mockResolvedValue([]);
    const latest = vi
      .spyOn(researchApi, "fetchLatestResearch")
      .mockRejectedValueOnce(new Error("down"))
      .mockResolvedValue(articleList([item]));
    render(<ResearchPanel />);
    await act(async () => {});
    expect(screen.getByRole("alert")).toBeInTheDocument();
    const visibility = vi.spyOn(document, "visibilityState", "get").mockReturnValue("visible");
    await act(async () => {
      document.dispatchEvent(new Event("visibilitychange"));
    });
    expect(latest).toHaveBeenCalledTimes(2);
    expect(latest).toHaveBeenLastCalledWith(40);
    expect(screen.getByTestId("research-card")).toHaveTextContent("One");
    await act(async () => {
      document.dispatchEvent(new Event("visibilitychange"));
    });
    expect(latest).toHaveBeenCalledTimes(2);
    visibility.mockRestore();
  });

  it("a failed category switch shows the error, not the previous category's articles", async () => {
    vi.spyOn(researchApi, "fetchResearchCategories").mockResolvedValue(["macro"]);
    vi.spyOn(researchApi, "fetchLatestResearch").mockResolvedValue(articleList([item]));
    const byCategory = vi.spyOn(researchApi, "fetchResearchByCategory").mockRejectedValue(new Error("down"));
    render(<ResearchPanel />);
    await act(async () => {});
    expect(screen.getByTestId("research-card")).toBeInTheDocument();
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Macro" }));
    });
    expect(byCategory).toHaveBeenCalledWith("macro", 40);
    expect(screen.getByRole("alert")).toBeInTheDocument();
    expect(screen.queryByTestId("research-card")).toBeNull();
  });

  it("a ticker chip opens the stock and not the article", async () => {
    vi.spyOn(researchApi, "fetchResearchCategories").mockResolvedValue([]);
    vi.spyOn(researchApi, "fetchLatestResearch").mockResolvedValue(articleList([item]));
    const article = vi.spyOn(researchApi, "fetchResearchArticle");
    const openAssetTab = vi.spyOn(useLayoutStore.getState(), "openAssetTab").mockImplementation(() => {});
    render(<ResearchPanel />);
    await act(async () => {});
    const chips = screen.getAllByTestId("ticker-chip");
    expect(chips.map((chip) => chip.textContent)).toEqual(["AAPL", "MSFT", "NVDA"]);
    fireEvent.click(chips[1] as HTMLElement);
    expect(openAssetTab).toHaveBeenCalledWith({ symbol: "MSFT", name: "MSFT", type: "STOCK" });
    expect(article).not.toHaveBeenCalled();
    expect(screen.getByTestId("research-panel")).toBeInTheDocument();
  });
});

describe("ArticleMarkdown", () => {
  it("runs no script, renders the table, and leaves a javascript: link inert", () => {
    const open = vi.spyOn(opener, "openUrl").mockResolvedValue();
    const hostile = [
      "| A | B |",
      "|---|---|",
      "| 1 | 2 |",
      "",
      "<script>window.__ran = true</script>",
      '<img src="x" onerror="window.__ran = true">',
      "",
      "[bad](javascript:window.__ran=true) and [good](https://example.com/a)",
    ].join("\n");
    const { container } = render(<ArticleMarkdown text={hostile} />);
    expect(container.querySelector("script")).toBeNull();
    expect(container.querySelector("img")).toBeNull();
    expect(container.querySelector("table")).not.toBeNull();
    const bad = screen.getByTestId("inert-link");
    expect(bad.closest("a")).toBeNull();
    fireEvent.click(bad);
    fireEvent.click(screen.getByRole("link", { name: "good" }));
    expect(open.mock.calls).toEqual([["https://example.com/a"]]);
    expect((window as { __ran?: boolean }).__ran).toBeUndefined();
  });
});
