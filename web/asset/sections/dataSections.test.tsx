import { fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import * as opener from "../../shell/opener";
import { useLayoutStore } from "../../workspace";
import {
  CommodityStatisticsSection,
  RelatedCommoditiesSection,
  SeasonalitySection,
} from "./CommoditySections";
import {
  MarketDataSection,
  MarketSummarySection,
  OrderBookSection,
  RecentTradesSection,
} from "./CryptoSections";
import { ConverterSection, ForexInfoSection, MarketSessionSection } from "./ForexSections";
import { CompanyProfileSection, DividendsSection, KeyStatisticsSection } from "./StockProfileSections";

/** The value beside a label in a section's figure list; null when the label is not shown. */
const figure = (label: string, scope: HTMLElement = document.body) => {
  const term = within(scope).queryByText(label, { selector: "dt" });
  return term ? (term.nextElementSibling?.textContent ?? null) : null;
};
const rowsOf = (element: HTMLElement) => [...element.querySelectorAll("tbody tr")];

const stock = { symbol: "AAPL", type: "STOCK" } as const;
const crypto = { symbol: "BTCUSDT", type: "CRYPTO" } as const;
const commodity = { symbol: "GC", type: "COMMODITY" } as const;

describe("forex sections", () => {
  it.each([
    ["USDJPY", "USD/JPY", "Major"],
    ["EUR-GBP", "EUR/GBP", "Minor"],
    ["usd_try", "USD/TRY", "Exotic"],
  ])("%s reads %s, %s", (symbol, pair, kind) => {
    render(<ForexInfoSection symbol={symbol} />);
    expect(screen.getByText(pair)).toBeInTheDocument();
    expect(screen.getByTestId("forex-class")).toHaveTextContent(kind);
  });

  it.each([
    [8, ["Tokyo", "London"], "Overlap: Tokyo-London (high liquidity)"],
    [13, ["London", "New York"], "Overlap: London-NY (high liquidity)"],
    [9, ["London"], null],
    [21, [], null],
  ])("at %i:00 UTC lights %j", (hour, lit, overlap) => {
    render(<MarketSessionSection status={{ market: "closed" }} now={Date.UTC(2026, 11, 16, hour, 30)} />);
    const chips = within(screen.getByTestId("market-session-section")).getAllByRole("listitem");
    const on = chips.filter((c) => c.dataset.open === "true").map((c) => c.textContent?.replace(/ \d.*/, ""));
    expect(on).toEqual(lit);
    if (overlap) expect(screen.getByText(overlap)).toBeInTheDocument();
    else expect(screen.queryByText(/Overlap/)).toBeNull();
  });

  it.each([
    [{ market: "extended-hours" }, "extended-hours", true],
    [{ market: "closed" }, "closed", false],
    [null, "unknown", false],
  ])("session status %j reads %s", (status, word, green) => {
    render(<MarketSessionSection status={status} now={0} />);
    expect(screen.getByText(word).className.includes("green")).toBe(green);
  });

  it("converts the typed amount, commas ignored and letters refused, both ways", () => {
    render(<ConverterSection symbol="EURUSD" rate={1.25} />);
    const result = screen.getByTestId("converter-result");
    expect(result).toHaveTextContent("1,250.00");
    expect(screen.getByText("1 EUR = 1.2500 USD")).toBeInTheDocument();
    const amount = screen.getByLabelText("Amount");
    fireEvent.change(amount, { target: { value: "2,000x" } });
    expect(amount).toHaveValue("2,000");
    expect(result).toHaveTextContent("2,500.00");
    fireEvent.click(screen.getByRole("button", { name: "Swap direction" }));
    expect(result).toHaveTextContent("1,600.00");
    fireEvent.change(amount, { target: { value: "1" } });
    expect(result).toHaveTextContent("0.8000");
    fireEvent.change(amount, { target: { value: "1.2.3" } });
    expect(result).toHaveTextContent("--");
  });
});

describe("crypto sections", () => {
  it.each([null, {}])("market summary is absent without any figure (%j)", (sentiment) => {
    const { container } = render(<MarketSummarySection sentiment={sentiment} />);
    expect(container).toBeEmptyDOMElement();
  });

  it.each([
    [25, "Extreme Fear", "text-red-400"],
    [26, "Fear", "text-red-300/70"],
    [55, "Neutral", "text-stone-400"],
    [75, "Greed", "text-green-300/70"],
    [76, "Extreme Greed", "text-green-400"],
  ])("fear and greed %i reads %s", (index, word, color) => {
    render(
      <MarketSummarySection
        sentiment={{ totalMarketCap: 2.5e12, btcDominance: 54.26, fearGreedIndex: index }}
      />,
    );
    expect(figure("MCap")).toBe("$2.50T");
    expect(figure("BTC")).toBe("54.3%");
    const reading = screen.getByText(`${index} ${word}`);
    expect(reading).toHaveClass(color);
  });

  it("market data shows rank, dollar figures, supplies and the extremes", () => {
    render(
      <MarketDataSection
        asset={crypto}
        data={{
          rank: 1,
          marketCap: 1.9e12,
          fullyDilutedValuation: 2.1e12,
          totalVolume: 3.4e10,
          circulatingSupply: 19.8e6,
          maxSupply: 21e6,
          priceChangePercentage24h: -1.5,
          priceChangePercentage7d: 2,
          ath: 126000,
          athChangePercentage: -24.33,
          athDate: "2025-10-06T00:00:00Z",
          atl: 0.5,
        }}
      />,
    );
    expect(figure("Rank")).toBe("#1");
    expect(figure("Market Cap")).toBe("$1.90T");
    expect(figure("FDV")).toBe("$2.10T");
    expect(figure("24h Volume")).toBe("$34.00B");
    expect(figure("Circulating")).toBe("19.80M");
    expect(figure("Total Supply")).toBe("--");
    expect(figure("ATH")).toContain("$126,000.00 (\u221224.3%) 2025-10-06");
    expect(figure("ATL")).toContain("$0.5000");
    expect(screen.getByText("24h \u22121.50%")).toHaveClass("text-red-300");
    expect(screen.getByText("30d --")).toBeInTheDocument();
  });

  it("order book keeps twelve levels a side, shaded by the running size against the larger side", () => {
    const bids = Array.from({ length: 13 }, (_, i) => [String(100 - i), "1"]);
    const asks = [
      { price: 101, size: 0.5 },
      { price: 102, size: 1.5 },
      { price: "bad", size: 1 },
    ];
    render(<OrderBookSection asset={crypto} book={{ bids, asks, spread: 1, spreadPercent: 0.01234 }} />);
    expect(screen.getByText(/Spread 1.00/)).toHaveTextContent("(0.012%)");
    const bidRows = within(screen.getByTestId("order-book-bids")).getAllByRole("listitem");
    const askRows = within(screen.getByTestId("order-book-asks")).getAllByRole("listitem");
    expect(bidRows).toHaveLength(12);
    expect(askRows.map((r) => r.textContent)).toEqual(["101.000.5000", "102.001.50"]);
    const shade = (row: Element) => (row.firstElementChild as HTMLElement).style.width;
    expect(shade(bidRows[11] as Element)).toBe("100%");
    expect(shade(askRows[1] as Element)).toBe(`${(2 / 12) * 100}%`);
  });

  it("recent trades: fifteen rows, 24-hour time with seconds, the side from the maker flag", () => {
    const at = new Date(2026, 0, 2, 13, 5, 9).getTime();
    const trades = Array.from({ length: 16 }, (_, i) => ({
      id: i,
      time: at,
      price: "64000.5",
      qty: i === 0 ? 0.01234 : 2500,
      isBuyerMaker: i === 1,
    }));
    const { container } = render(<RecentTradesSection asset={crypto} trades={trades} />);
    const rows = rowsOf(container);
    expect(rows).toHaveLength(15);
    const cells = (row: Element | undefined) =>
      [...(row?.querySelectorAll("td") ?? [])].map((c) => c.textContent);
    expect(cells(rows[0])).toEqual(["13:05:09", "64,000.50", "0.0123", "Buy"]);
    expect(cells(rows[1])).toEqual(["13:05:09", "64,000.50", "2.5K", "Sell"]);
  });
});

describe("commodity sections", () => {
  it("statistics: range marker from the drawdown, signed returns, volatility and drawdowns", () => {
    const { container } = render(
      <CommodityStatisticsSection
        asset={commodity}
        stats={{
          category: "Metals",
          week52High: 100,
          week52Low: 50,
          week52HighDate: "2026-10-01",
          currentDrawdown: 10,
          returns: { "1M": 1.234, YTD: -3 },
          volatility30d: 14.26,
          avgVolume20d: 215000,
          maxDrawdown1y: -12.5,
        }}
      />,
    );
    expect(screen.getByText("Metals")).toBeInTheDocument();
    expect(screen.getByText(/High 100.00 2026-10-01/)).toBeInTheDocument();
    expect((container.querySelector("[style]") as HTMLElement).style.left).toBe("80%");
    expect(figure("1M")).toBe("+1.23%");
    expect(figure("YTD")).toBe("\u22123.00%");
    expect(figure("5Y")).toBe("--");
    expect(figure("Vol (30d)")).toBe("14.3%");
    expect(figure("Vol (90d)")).toBe("--");
    expect(figure("Avg Vol (20d)")).toBe("215.0K");
    expect(figure("Max DD (1Y)")).toBe("-12.50%");
    expect(figure("Current DD")).toBe("-10.00%");
  });

  it("statistics with no figures shows dashes and no marker", () => {
    const { container } = render(
      <CommodityStatisticsSection asset={commodity} stats={{ currentDrawdown: 0 }} />,
    );
    expect(figure("Current DD")).toBe("0.00%");
    expect(figure("Max DD (1Y)")).toBe("--");
    expect(container.querySelector("[style]")).toBeNull();
  });

  it("related commodities list each with a symbol, and a row opens its tab", () => {
    const open = vi.spyOn(useLayoutStore.getState(), "openAssetTab").mockImplementation(() => {});
    const { container } = render(
      <RelatedCommoditiesSection
        asset={commodity}
        answer={{
          related: [
            { symbol: "SI", name: "Silver", price: 31.5, change: -0.25, changePercent: -0.79 },
            { name: "No symbol" },
          ],
        }}
      />,
    );
    const rows = rowsOf(container);
    expect(rows.map((r) => r.textContent)).toEqual(["SISilver$31.50\u22120.25\u22120.79%"]);
    fireEvent.click(rows[0] as Element);
    expect(open).toHaveBeenCalledWith({ symbol: "SI", name: "Silver", type: "COMMODITY" });
  });

  it("seasonality bars scale to the largest average, with the win rate and the years", () => {
    render(
      <SeasonalitySection
        asset={commodity}
        answer={{
          years: 10,
          monthlyReturns: [
            { month: 1, avgReturn: 2, medianReturn: 1.5, positiveCount: 2, negativeCount: 1 },
            { month: 2, avgReturn: -1, medianReturn: -0.5, positiveCount: 0, negativeCount: 0 },
          ],
        }}
      />,
    );
    const rows = within(screen.getByTestId("seasonality-section")).getAllByRole("listitem");
    expect(rows.map((r) => r.textContent)).toEqual(["Jan+2.00%+1.50%67%", "Feb\u22121.00%\u22120.50%--"]);
    const bar = (row: Element | undefined) => row?.querySelector("[style]") as HTMLElement;
    expect(bar(rows[0]).style.width).toBe("50%");
    expect(bar(rows[1]).style).toMatchObject({ right: "50%", width: "25%" });
    expect(screen.getByText("10Y avg")).toBeInTheDocument();
    expect(screen.getByText("Based on 10 years of data")).toBeInTheDocument();
  });
});

describe("key statistics", () => {
  it("without key stats says the data is limited", () => {
    render(<KeyStatisticsSection fundamentals={{}} asset={stock} price={190} />);
    expect(screen.getByText("Key Stats")).toBeInTheDocument();
    expect(
      screen.getByText("Limited fundamentals data for this ticker (using on-screen where available)."),
    ).toBeInTheDocument();
  });

  it("shows the groups' figures, leaves out zeros and missing ones, and prices the target", () => {
    render(
      <KeyStatisticsSection
        asset={stock}
        price={190}
        fundamentals={{
          keyStats: {
            marketCap: 2.9e12,
            peRatio: 30.123,
            forwardPE: 27.5,
            pegRatio: 0,
            debtToEquity: 1.5,
            beta: 1.2,
            averageVolume: 5.5e7,
            analystTarget: 220,
            currentPrice: 200,
          },
        }}
      />,
    );
    expect(screen.getByText("Key Statistics")).toBeInTheDocument();
    expect(figure("Market Cap")).toBe("$2.90T");
    expect(figure("P/E")).toBe("30.12");
    expect(figure("Fwd P/E")).toBe("27.50");
    expect(figure("PEG")).toBeNull();
    expect(figure("D/E")).toBe("1.50");
    expect(figure("Avg Vol")).toBe("55.00M");
    expect(figure("Analyst Target")).toBe("$220.00 (10.0%)");
    expect(screen.getByTestId("pe-spread")).toBeInTheDocument();
    expect(screen.queryByText("Profitability")).toBeNull();
    expect(screen.queryByText(/Provider figures shown raw/)).toBeNull();
  });

  it("a provider figure brings its note; the currency comes from the company record", () => {
    render(
      <KeyStatisticsSection
        asset={stock}
        price={null}
        fundamentals={{ company: { currency: "EUR" }, keyStats: { eps: 6.1, marketCap: 1e9 } }}
      />,
    );
    expect(figure("EPS · provider")).toBe("6.1");
    expect(figure("Market Cap")).toBe("€1.00B");
    expect(screen.getByText(/Provider figures shown raw/)).toBeInTheDocument();
  });
});

describe("company profile", () => {
  const long = "A".repeat(201);

  it("shows its figures, the bare homepage host as a link, and clamps a long description", () => {
    const open = vi.spyOn(opener, "openUrl").mockResolvedValue();
    render(
      <CompanyProfileSection
        company={{
          sector: "Technology",
          employees: 164000,
          city: "Cupertino",
          state: "CA",
          listDate: "1980-12-12",
          homepage: "https://www.example.com/",
          description: long,
        }}
      />,
    );
    expect(figure("Sector")).toBe("Technology");
    expect(figure("Employees")).toBe("164,000");
    expect(figure("HQ")).toBe("Cupertino, CA");
    expect(figure("IPO Date")).toBe("1980-12-12");
    expect(figure("CEO")).toBe("--");
    const link = screen.getByText("example.com");
    expect(link.closest("a")?.getAttribute("href")).toBe("https://www.example.com/");
    fireEvent.click(link);
    expect(open).toHaveBeenCalledWith("https://www.example.com/");
    expect(screen.getByText(long)).toHaveClass("line-clamp-3");
    fireEvent.click(screen.getByRole("button", { name: "Show more" }));
    expect(screen.getByText(long)).not.toHaveClass("line-clamp-3");
    expect(screen.getByRole("button", { name: "Show less" })).toBeInTheDocument();
  });

  it.each([
    ["javascript:alert(1)", "javascript:alert(1)"],
    ["data:text/html,<b>x</b>", "data:text/html,<b>x</b>"],
    ["ftp://files.example.com/", "files.example.com"],
  ])("a homepage %s is plain text", (homepage, shown) => {
    const { container } = render(
      <CompanyProfileSection company={{ homepage, description: "<b>Short</b>" }} />,
    );
    expect(container.querySelector("a, b")).toBeNull();
    expect(screen.getByText(shown)).toBeInTheDocument();
    expect(screen.getByText("<b>Short</b>")).toBeInTheDocument();
    expect(screen.queryByRole("button")).toBeNull();
  });
});

describe("dividends", () => {
  it("lists the first six with the amount in the currency and the frequency in words", () => {
    const frequencies = [1, 2, 4, 12, 3, null, 4];
    const dividends = frequencies.map((frequency, i) => ({
      exDate: `2026-0${i + 1}-01`,
      paymentDate: `2026-0${i + 1}-15`,
      amount: 0.25,
      frequency,
    }));
    const { container } = render(<DividendsSection dividends={dividends} currency="EUR" />);
    const rows = rowsOf(container);
    expect(rows).toHaveLength(6);
    expect(rows[0]?.textContent).toBe("2026-01-012026-01-15€0.2500Annual");
    expect(rows.map((r) => r.lastElementChild?.textContent)).toEqual([
      "Annual",
      "Semi-Annual",
      "Quarterly",
      "Monthly",
      "3x/yr",
      "--",
    ]);
  });
});
