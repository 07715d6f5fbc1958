// The portfolio panel in the DOM: its states in order, the table's narrow layout, sorting, the
// feed badge's tick, deletion and the add dialog.
import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../../session/api";
import { analytics } from "../../telemetry";
import { deferred } from "../../test/deferred";
import type { PortfolioApi } from "../api";
import type { AffiliatePartnersApi, BrokerageApi } from "../brokerage/api";
import { testBrokerageStore } from "../brokerage/testing";
import { EMPTY_HOLDINGS } from "../brokerage/types";
import { createPortfolioStore, type PortfolioData, type PortfolioStore } from "../store";
import { holding, portfolioOf } from "../testing";
import { PortfolioDepsProvider, type PortfolioPanelDeps } from "./context";
import { PortfolioView } from "./PortfolioView";

const never = () => new Promise<never>(() => {});

function fakeApi(overrides: Partial<PortfolioApi> = {}): PortfolioApi {
  return {
    fetchDefaultPortfolio: vi.fn(never),
    fetchPortfolio: vi.fn(never),
    fetchPerformance: vi.fn(never),
    fetchRiskMetrics: vi.fn(never),
    addHolding: vi.fn(never),
    updateHolding: vi.fn(never),
    removeHolding: vi.fn(never),
    fetchTransactions: vi.fn(never),
    addTransaction: vi.fn(never),
    ...overrides,
  };
}

// Wednesday 2026-01-07 11:00 New York time: the market is open.
const NOW = Date.parse("2026-01-07T16:00:00Z");

interface Rendered {
  store: PortfolioStore;
  deps: PortfolioPanelDeps;
  api: PortfolioApi;
  seed(state: Partial<PortfolioData>): void;
}

function renderPanel(
  options: { signedIn?: boolean; api?: Partial<PortfolioApi>; deps?: Partial<PortfolioPanelDeps> } = {},
): Rendered {
  const api = fakeApi(options.api);
  const { usePortfolioStore: store } = createPortfolioStore({ api, now: () => Date.now() });
  const deps: PortfolioPanelDeps = {
    store,
    searchAssets: vi.fn(async () => [
      { symbol: "AAPL", name: "Apple Inc.", type: "STOCK" as const, exchange: "NASDAQ" },
    ]),
    openAsset: vi.fn(),
    confirm: vi.fn(() => true),
    requestSignIn: vi.fn(),
    now: () => Date.now(),
    ...options.deps,
  };
  render(
    <PortfolioDepsProvider value={deps}>
      <PortfolioView signedIn={options.signedIn ?? true} />
    </PortfolioDepsProvider>,
  );
  return { store, deps, api, seed: (state) => act(() => store.setState(state)) };
}

const withHoldings = (holdings = [holding("aapl"), holding("msft", { currentPrice: 300 })]) => ({
  portfolioId: "p1",
  portfolio: portfolioOf(holdings),
  loading: false,
  lastRefresh: Date.now(),
});

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "Date"] });
  vi.setSystemTime(NOW);
});
afterEach(() => vi.useRealTimers());

describe("states in order", () => {
  it("signed out: the sample with its exact figures, inert and hidden from assistive technology", () => {
    const { api } = renderPanel({ signedIn: false });
    const sample = screen.getByTestId("portfolio-sample");
    expect(sample).toHaveAttribute("aria-hidden", "true");
    expect(sample).toHaveAttribute("inert");
    expect(sample).toHaveTextContent("$128,450.32");
    expect(sample).toHaveTextContent("+$1,592.40 (+1.24%)");
    expect(sample).toHaveTextContent("+$18,230 (+16.5%)");
    expect(sample).toHaveTextContent("as of 16:00 ET");
    expect(screen.getByTestId("sample-row-BTC")).toHaveTextContent("BTCBitcoin$28,600\u22126.2%");
    expect(screen.getByTestId("sample-row-AAPL")).toHaveTextContent("$42,30022.4%");
    expect(api.fetchDefaultPortfolio).not.toHaveBeenCalled();
  });

  type Case = [string, Partial<PortfolioData>, string];
  it.each<Case>([
    ["the first load runs: skeleton", { loading: true }, "skeleton-portfolio"],
    [
      "401 on the first load: session panel",
      { loading: false, error: "x", errorStatus: 401 },
      "portfolio-session-error",
    ],
    [
      "403 on the first load: session panel",
      { loading: false, error: "x", errorStatus: 403 },
      "portfolio-session-error",
    ],
    [
      "500 on the first load: error panel",
      { loading: false, error: "x", errorStatus: 500 },
      "portfolio-error",
    ],
    ["no holdings: get started", { ...withHoldings([]) }, "portfolio-get-started"],
    ["holdings: the full view", withHoldings(), "portfolio-full"],
  ])("%s", (_name, state, testId) => {
    const { seed, api } = renderPanel();
    expect(api.fetchDefaultPortfolio).toHaveBeenCalledTimes(1);
    seed(state);
    expect(screen.getByTestId(testId)).toBeInTheDocument();
    for (const other of [
      "skeleton-portfolio",
      "portfolio-session-error",
      "portfolio-get-started",
      "portfolio-full",
    ]) {
      if (other !== testId) expect(screen.queryByTestId(other)).toBeNull();
    }
  });

  it("a failed refresh keeps the last portfolio and shows the error panel above the table", () => {
    const { seed } = renderPanel();
    seed({ ...withHoldings(), error: "Failed to refresh portfolio", errorStatus: 500 });
    expect(screen.getByTestId("portfolio-full")).toBeInTheDocument();
    expect(screen.getByTestId("portfolio-error")).toHaveTextContent("Couldn't load data");
    expect(screen.getByTestId("holding-row-AAPL")).toBeInTheDocument();
  });

  it("Reauthenticate opens the sign-in dialog and loads again, never reloading the page", () => {
    const { seed, deps, api } = renderPanel();
    seed({ loading: false, error: "x", errorStatus: 401 });
    const panel = screen.getByTestId("portfolio-session-error");
    expect(panel).toHaveTextContent("Session expired");
    expect(panel).toHaveTextContent("Please reauthenticate to load your portfolio.");
    fireEvent.click(within(panel).getByRole("button", { name: "Reauthenticate" }));
    expect(deps.requestSignIn).toHaveBeenCalledTimes(1);
    expect(api.fetchDefaultPortfolio).toHaveBeenCalledTimes(2);
  });
});

describe("header", () => {
  it("marks a partly priced day change and counts the priced holdings in its tooltip", () => {
    const { seed } = renderPanel();
    seed(withHoldings([holding("a"), holding("b"), holding("c", { currentPrice: null, dayChange: null })]));
    expect(screen.getByTestId("portfolio-day-partial")).toHaveAttribute(
      "title",
      "2 of 3 holdings priced today",
    );
  });

  it("flashes the total green for 450 ms when it rises and red when it falls", () => {
    const { seed } = renderPanel();
    seed(withHoldings([holding("a", { currentPrice: 110 })]));
    const total = screen.getByTestId("portfolio-total-value");
    seed({ portfolio: portfolioOf([holding("a", { currentPrice: 120 })]) });
    expect(total).toHaveTextContent("$1,200.00");
    expect(total).toHaveClass("text-green-400");
    act(() => vi.advanceTimersByTime(449));
    expect(total).toHaveClass("text-green-400");
    act(() => vi.advanceTimersByTime(1));
    expect(total).not.toHaveClass("text-green-400");
    seed({ portfolio: portfolioOf([holding("a", { currentPrice: 100 })]) });
    expect(total).toHaveClass("text-red-400");
  });

  it("turns the badge to Delayed on the 5 s tick once the last refresh is 90 s old", () => {
    const { seed } = renderPanel();
    seed(withHoldings());
    const badge = screen.getByTestId("portfolio-feed-badge");
    expect(badge).toHaveTextContent("Live");
    act(() => vi.advanceTimersByTime(85_000));
    expect(badge).toHaveTextContent("Live");
    act(() => vi.advanceTimersByTime(5_000));
    expect(badge).toHaveTextContent("Delayed");
    expect(badge).toHaveAttribute("title", "Feed has not refreshed recently");
  });
});

describe("holdings table", () => {
  const headerOrder = () =>
    screen
      .getAllByRole("columnheader")
      .map((h) => h.textContent ?? "")
      .filter(Boolean);
  const rowOrder = () =>
    screen.getAllByTestId(/^holding-row-/).map((row) => row.getAttribute("data-testid")?.slice(12));

  it("sorts by value descending, then ascending on a click, then by symbol descending", () => {
    const { seed } = renderPanel();
    seed(
      withHoldings([
        holding("aapl", { currentPrice: 50 }),
        holding("msft", { currentPrice: 300 }),
        holding("nvda"),
      ]),
    );
    expect(rowOrder()).toEqual(["MSFT", "NVDA", "AAPL"]);
    fireEvent.click(screen.getByRole("button", { name: /^Value/ }));
    expect(rowOrder()).toEqual(["AAPL", "NVDA", "MSFT"]);
    fireEvent.click(screen.getByRole("button", { name: /^Value/ }));
    expect(rowOrder()).toEqual(["MSFT", "NVDA", "AAPL"]);
    fireEvent.click(screen.getByRole("button", { name: /^Asset/ }));
    expect(rowOrder()).toEqual(["NVDA", "MSFT", "AAPL"]);
  });

  it("shows — as the return of a holding without cost basis", () => {
    const { seed } = renderPanel();
    seed(withHoldings([holding("zero", { avgCost: 0 })]));
    const row = screen.getByTestId("holding-row-ZERO");
    expect(within(row).getByTitle("No cost basis")).toHaveTextContent("—");
  });

  describe("narrow layout", () => {
    let observed: ((width: number) => void) | null = null;
    beforeEach(() => {
      vi.stubGlobal(
        "ResizeObserver",
        class {
          constructor(private readonly callback: ResizeObserverCallback) {}
          observe() {
            observed = (width) =>
              this.callback(
                [{ contentRect: { width } } as ResizeObserverEntry],
                this as unknown as ResizeObserver,
              );
          }
          disconnect() {
            observed = null;
          }
        },
      );
    });
    afterEach(() => vi.unstubAllGlobals());

    it.each<[string, number[], "wide" | "narrow"]>([
      ["not measured yet", [0], "wide"],
      ["below 520", [519], "narrow"],
      ["530 coming from wide", [600, 530], "wide"],
      ["530 coming from narrow", [500, 530], "narrow"],
      ["544 coming from narrow", [500, 544], "narrow"],
      ["545 coming from narrow", [500, 545], "wide"],
      ["520 coming from wide", [800, 520], "wide"],
    ])("%s: %s", (_name, widths, layout) => {
      const { seed } = renderPanel();
      seed(withHoldings());
      for (const width of widths) act(() => observed?.(width));
      expect(screen.getByTestId("holdings-table")).toHaveAttribute("data-layout", layout);
      const headers = headerOrder();
      if (layout === "narrow") expect(headers).toEqual(["Asset", "Price", "Value", "Return", "Actions"]);
      else
        expect(headers).toEqual([
          "Asset",
          "Price",
          "Avg Cost",
          "Value",
          "Return",
          "Weight",
          "Day",
          "Actions",
        ]);
    });
  });

  it("a click on the symbol opens the asset's tab without opening the row", () => {
    const { seed, deps, api } = renderPanel();
    seed(withHoldings([holding("btc", { symbol: "BTC-USD", name: "", assetType: "CRYPTO" })]));
    fireEvent.click(screen.getByRole("button", { name: "BTC-USD" }));
    expect(deps.openAsset).toHaveBeenCalledWith({ symbol: "BTC-USD", name: "BTC-USD", type: "CRYPTO" });
    expect(api.fetchTransactions).not.toHaveBeenCalled();
  });

  it("a click on the row opens its transactions: a spinner, then the empty text", async () => {
    const list = deferred<never[]>();
    const { seed } = renderPanel({ api: { fetchTransactions: vi.fn(() => list.promise) } });
    seed(withHoldings());
    fireEvent.click(screen.getByTestId("holding-row-AAPL"));
    expect(within(screen.getByTestId("transactions-aapl")).getByRole("status")).toBeInTheDocument();
    await act(async () => list.resolve([]));
    expect(screen.getByTestId("transactions-aapl")).toHaveTextContent("No transactions recorded");
    fireEvent.click(screen.getByTestId("holding-row-AAPL"));
    expect(screen.queryByTestId("transactions-aapl")).toBeNull();
  });

  it("removes a holding only after the browser's confirmation", () => {
    const { seed, deps, api } = renderPanel();
    seed(withHoldings());
    vi.mocked(deps.confirm).mockReturnValueOnce(false);
    fireEvent.click(screen.getByRole("button", { name: "Remove AAPL" }));
    expect(deps.confirm).toHaveBeenCalledWith("Remove AAPL from portfolio?");
    expect(api.removeHolding).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Remove AAPL" }));
    expect(api.removeHolding).toHaveBeenCalledWith("p1", "aapl");
    expect(screen.queryByTestId("holding-row-AAPL")).toBeNull();
  });
});

describe("usage summary", () => {
  it("counts opened rows and removed holdings and sends one summary of the visit when it ends", () => {
    const emit = vi.spyOn(analytics, "emit").mockImplementation(() => {});
    const { seed } = renderPanel();
    seed(withHoldings());
    fireEvent.click(screen.getByRole("button", { name: "AAPL" }));
    fireEvent.click(screen.getByRole("button", { name: "Remove MSFT" }));
    act(() => vi.advanceTimersByTime(20_000));
    expect(emit).not.toHaveBeenCalled();
    cleanup();
    expect(emit.mock.calls).toEqual([
      [
        "portfolio",
        "session_summary",
        {
          hasManualHoldings: true,
          brokerConnected: false,
          holdingsCountBucket: "1-3",
          dwellMsBucket: "15-60s",
          row_opened: 1,
          holdings_edited: 1,
        },
      ],
    ]);
  });
});

describe("add dialog", () => {
  async function openManualStep(seed: Rendered["seed"]) {
    seed(withHoldings());
    fireEvent.click(screen.getByTestId("portfolio-add-holding"));
    const dialog = screen.getByTestId("add-holding-dialog");
    expect(dialog).toHaveTextContent("Add a holding manually");
    fireEvent.click(within(dialog).getByRole("button", { name: /Add manually/ }));
    return dialog;
  }

  async function pickApple(dialog: HTMLElement, deps: PortfolioPanelDeps) {
    fireEvent.change(within(dialog).getByLabelText("Search by symbol or name..."), {
      target: { value: "AA" },
    });
    await act(() => vi.advanceTimersByTimeAsync(299));
    expect(deps.searchAssets).not.toHaveBeenCalled();
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(deps.searchAssets).toHaveBeenCalledWith("AA", null, 10);
    fireEvent.click(within(dialog).getByRole("button", { name: /AAPL/ }));
    expect(within(dialog).getByTestId("add-holding-asset")).toHaveTextContent("AAPLApple Inc.STOCKNASDAQ");
  }

  it("asks for an asset and a quantity above 0 before posting", async () => {
    const { seed, api, deps } = renderPanel();
    const dialog = await openManualStep(seed);
    fireEvent.click(within(dialog).getByTestId("add-holding-submit"));
    expect(within(dialog).getByRole("alert")).toHaveTextContent("Select an asset and enter a valid quantity");
    await pickApple(dialog, deps);
    fireEvent.change(within(dialog).getByLabelText("Quantity"), { target: { value: "0" } });
    fireEvent.click(within(dialog).getByTestId("add-holding-submit"));
    expect(within(dialog).getByRole("alert")).toHaveTextContent("Select an asset and enter a valid quantity");
    expect(api.addHolding).not.toHaveBeenCalled();
  });

  it.each([
    ["the service's message", "Free accounts hold up to 25 holdings", "Free accounts hold up to 25 holdings"],
    ["the limit text without one", undefined, "You have reached the holdings limit of your account."],
  ])("a 403 shows %s", async (_name, detail, shown) => {
    const { seed, deps } = renderPanel({
      api: {
        addHolding: vi.fn(async () =>
          Promise.reject(new ApiError(403, "/portfolio/p1/holdings", "POST", detail)),
        ),
      },
    });
    const dialog = await openManualStep(seed);
    await pickApple(dialog, deps);
    fireEvent.change(within(dialog).getByLabelText("Quantity"), { target: { value: "3" } });
    await act(async () => fireEvent.click(within(dialog).getByTestId("add-holding-submit")));
    expect(within(dialog).getByRole("alert")).toHaveTextContent(shown);
    expect(screen.getByTestId("add-holding-dialog")).toBeInTheDocument();
  });

  it("posts once for a double click, reads Adding... meanwhile and closes on success", async () => {
    const answer = deferred<ReturnType<typeof holding>>();
    const { seed, deps, api } = renderPanel({
      api: {
        addHolding: vi.fn(() => answer.promise),
        fetchPortfolio: vi.fn(async () => portfolioOf([holding("aapl"), holding("new")])),
        fetchPerformance: vi.fn(async () => ({ points: [] })),
        fetchRiskMetrics: vi.fn(async () => ({})),
      },
    });
    const dialog = await openManualStep(seed);
    await pickApple(dialog, deps);
    fireEvent.change(within(dialog).getByLabelText("Quantity"), { target: { value: "3" } });
    fireEvent.change(within(dialog).getByLabelText("Average Price (optional)"), { target: { value: "150" } });
    const submit = within(dialog).getByTestId("add-holding-submit");
    fireEvent.click(submit);
    fireEvent.click(submit);
    expect(api.addHolding).toHaveBeenCalledTimes(1);
    expect(api.addHolding).toHaveBeenCalledWith("p1", {
      symbol: "AAPL",
      name: "Apple Inc.",
      type: "STOCK",
      quantity: 3,
      avgPrice: 150,
      date: "2026-01-07",
    });
    expect(submit).toHaveTextContent("Adding...");
    await act(async () => answer.resolve(holding("new")));
    expect(screen.queryByTestId("add-holding-dialog")).toBeNull();
  });
});

describe("edit dialog", () => {
  it("sends only the filled fields", async () => {
    const { seed, api } = renderPanel({ api: { updateHolding: vi.fn(async () => holding("aapl")) } });
    seed(withHoldings());
    fireEvent.click(screen.getByRole("button", { name: "Edit AAPL" }));
    const dialog = screen.getByTestId("edit-holding-dialog");
    expect(dialog).toHaveTextContent("Edit AAPL");
    fireEvent.change(within(dialog).getByLabelText("Quantity"), { target: { value: "12" } });
    fireEvent.change(within(dialog).getByLabelText("Average Cost"), { target: { value: "" } });
    await act(async () => fireEvent.click(within(dialog).getByRole("button", { name: "Save" })));
    expect(api.updateHolding).toHaveBeenCalledWith("p1", "aapl", { quantity: 12 });
  });
});

describe("partner offers", () => {
  it("show under the connect card while nothing is linked and go once an account is linked", async () => {
    const api = {
      getFeatureEnabled: vi.fn(async () => true),
      getStatus: vi.fn(async () => ({ connected: false })),
      register: vi.fn(never),
      getConnectUrl: vi.fn(never),
      listAccounts: vi.fn(async () => ({ accounts: [] })),
      getBrokerages: vi.fn(async () => ({ brokerages: [] })),
      getHoldings: vi.fn(async () => EMPTY_HOLDINGS),
      sync: vi.fn(never),
      disconnect: vi.fn(never),
    } as BrokerageApi;
    const brokerage = testBrokerageStore(api);
    brokerage.setState({ featureEnabled: true, featureChecked: true });
    const partners: AffiliatePartnersApi = {
      getPartners: vi.fn(async () => [
        { slug: "alpaca", displayName: "Alpaca", assetClass: "Stocks", disclosure: "Partner terms apply." },
      ]),
      recordClick: vi.fn(never),
    };
    const { seed } = renderPanel({ deps: { brokerage, partners: { api: partners, open: vi.fn() } } });
    seed(withHoldings([]));
    await act(async () => {});
    const card = screen.getByTestId("connect-card");
    const offers = screen.getByTestId("partner-offers");
    expect(card.compareDocumentPosition(offers) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(within(offers).getByRole("button", { name: "Open an account with Alpaca" })).toBeInTheDocument();
    await act(async () => brokerage.setState({ status: { connected: true } }));
    expect(screen.getByTestId("connect-card")).toBeInTheDocument();
    expect(screen.queryByTestId("partner-offers")).toBeNull();
  });
});
