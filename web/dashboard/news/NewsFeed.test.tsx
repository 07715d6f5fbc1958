// The news widget as a user sees it: filtered answers that arrive late are dropped, a failure
// shows its line, an empty watchlist asks for nothing, and rows and chips open what they say.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import * as opener from "../../shell/opener";
import { useAssetStore } from "../../watchlists";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { createNewsFiltersStore, type NewsApi, type NewsFeedQuery } from "./filters";
import { NewsFeed } from "./NewsFeed";

interface Pending {
  query: NewsFeedQuery;
  resolve: (news: unknown[]) => void;
  reject: (error: Error) => void;
}

function fakeApi() {
  const feeds: Pending[] = [];
  const api: NewsApi = {
    fetchNewsFeed: (query) =>
      new Promise((resolve, reject) => {
        feeds.push({ query, resolve, reject });
      }),
    fetchSentimentTimeline: vi.fn(async () => []),
  };
  return { api, feeds };
}

const item = (id: string, extra: Record<string, unknown> = {}) => ({
  id,
  headline: `Headline ${id}`,
  url: `https://news.test/${id}`,
  symbols: [],
  ...extra,
});

const headlines = () => screen.queryAllByTestId("news-row").map((row) => row.firstElementChild?.textContent);
const watchlist = useAssetStore.getState().watchlist;

beforeEach(() => {
  useAssetStore.setState({ watchlist: [] });
});
afterEach(() => {
  useAssetStore.setState({ watchlist });
  vi.restoreAllMocks();
});

describe("NewsFeed", () => {
  it("drops a slow answer for an older filter once a newer one has answered", async () => {
    const { api, feeds } = fakeApi();
    const store = createNewsFiltersStore(() => null);
    render(<NewsFeed news={[item("overview")]} api={api} store={store} />);
    expect(headlines()).toEqual(["Headline overview"]);

    fireEvent.click(screen.getByRole("button", { name: "Bullish" }));
    expect(screen.getByTestId("news-status")).toHaveTextContent("Loading filtered feed…");
    fireEvent.click(screen.getByRole("button", { name: "Bearish" }));
    expect(feeds.map((feed) => feed.query.sentiment)).toEqual(["bullish", "bearish"]);

    await act(async () => feeds[1]?.resolve([item("bear")]));
    await act(async () => feeds[0]?.resolve([item("bull")]));
    expect(headlines()).toEqual(["Headline bear"]);
    expect(screen.getByTestId("news-status")).toHaveTextContent("Showing 1 item");
  });

  it("shows the failure line and an empty list when the filtered feed fails", async () => {
    const { api, feeds } = fakeApi();
    const store = createNewsFiltersStore(() => null);
    render(<NewsFeed news={[item("overview")]} api={api} store={store} />);
    fireEvent.click(screen.getByRole("button", { name: "Tier 2" }));
    await act(async () => feeds[0]?.reject(new Error("503")));
    expect(screen.getByTestId("news-status")).toHaveTextContent("Failed to load news");
    expect(headlines()).toEqual([]);
  });

  it("asks nothing for watchlist-only with an empty watchlist, then the watchlist's symbols", async () => {
    const { api, feeds } = fakeApi();
    const store = createNewsFiltersStore(() => null);
    render(<NewsFeed news={[item("overview")]} api={api} store={store} />);
    fireEvent.click(screen.getByRole("button", { name: "Watchlist only" }));
    expect(feeds).toHaveLength(0);
    expect(screen.getByText("Watchlist is empty — add symbols to see filtered news")).toBeInTheDocument();

    act(() =>
      useAssetStore.setState({
        watchlist: [
          { symbol: "MSFT", name: "Microsoft", type: "STOCK" },
          { symbol: "AAPL", name: "Apple", type: "STOCK" },
        ],
      }),
    );
    expect(feeds.map((feed) => feed.query.symbols)).toEqual([["AAPL", "MSFT"]]);
    await act(async () => feeds[0]?.resolve([item("a")]));
    expect(screen.getByTestId("news-status")).toHaveTextContent("Showing 1 item · watchlist (2 symbols)");
  });

  it("a row opens only an http(s) article; a chip opens its asset and not the article", async () => {
    const openUrl = vi.spyOn(opener, "openUrl").mockResolvedValue();
    const openAssetTab = vi.spyOn(useLayoutStore.getState(), "openAssetTab").mockImplementation(() => {});
    const { api } = fakeApi();
    render(
      <NewsFeed
        news={[item("ok", { symbols: ["EURUSD"] }), item("bad", { url: "javascript:alert(1)" })]}
        api={api}
        store={createNewsFiltersStore(() => null)}
      />,
    );
    fireEvent.click(screen.getByRole("button", { name: "EURUSD" }));
    expect(openAssetTab).toHaveBeenCalledWith({ symbol: "EURUSD", name: "EURUSD", type: "FOREX" });
    expect(openUrl).not.toHaveBeenCalled();
    const [ok, bad] = screen.getAllByTestId("news-row");
    if (!ok || !bad) throw new Error("rows missing");
    fireEvent.click(bad);
    expect(openUrl).not.toHaveBeenCalled();
    fireEvent.click(ok);
    expect(openUrl).toHaveBeenCalledWith("https://news.test/ok");
  });
});
