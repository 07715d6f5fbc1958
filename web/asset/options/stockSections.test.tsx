import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { drivenIntersections } from "../../chat/charts/testing";
import * as opener from "../../shell/opener";
import { NewsSection } from "../sections/NewsSection";
import type { StockSectionReaders } from "./api";
import { parseOptionsBundle } from "./bundle";
import { HoldingsSection, Search13fSection } from "./HoldingsSections";
import { OptionsChainSection } from "./OptionsChainSection";
import { OptionsFlowSection } from "./OptionsFlowSection";
import { OptionsMonitorSection } from "./OptionsMonitorSection";
import { TranscriptsSection } from "./TranscriptsSection";

/** A promise the test settles when it wants. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((r) => {
    resolve = r;
  });
  return { promise, resolve };
}

function readers(overrides: Partial<StockSectionReaders> = {}): StockSectionReaders {
  const never = () => new Promise<never>(() => {});
  return {
    optionsChain: vi.fn(never),
    optionsMonitor: vi.fn(never),
    optionsBundle: vi.fn(never),
    holdings13f: vi.fn(never),
    search13f: vi.fn(never),
    transcripts: vi.fn(never),
    transcript: vi.fn(never),
    ...overrides,
  };
}

const settle = () => act(async () => vi.advanceTimersByTimeAsync(0));

let view: ReturnType<typeof drivenIntersections>;
beforeEach(() => {
  vi.useFakeTimers();
  view = drivenIntersections();
});
afterEach(() => {
  view.restore();
  vi.useRealTimers();
});

const chain = (expiration: string, strike: number) => ({
  contracts: [
    {
      type: "call",
      strike,
      bid: 1,
      ask: 1.1,
      openInterest: 10,
      expirationDate: expiration,
      contractName: `C${strike}`,
    },
  ],
  expirations: ["2026-12-18", "2027-01-15"],
  underlyingPrice: 190,
  totalCallVolume: 0,
  totalPutVolume: 5,
});

describe("sections that load when scrolled near", () => {
  it("ask for nothing before they come within their margin, then once", async () => {
    const r = readers({ optionsBundle: vi.fn(async () => parseOptionsBundle({})) });
    render(
      <>
        <OptionsFlowSection symbol="AAPL" readers={r} />
        <OptionsChainSection symbol="AAPL" readers={r} />
        <HoldingsSection symbol="AAPL" readers={r} />
      </>,
    );
    await settle();
    expect(r.optionsBundle).not.toHaveBeenCalled();
    expect(r.optionsChain).not.toHaveBeenCalled();
    expect(r.holdings13f).not.toHaveBeenCalled();
    expect(screen.getByText("Scroll to load options flow, dark pool & gamma data.")).toBeInTheDocument();
    expect(view.options.map((o) => o.rootMargin)).toEqual(["200px 0px", "120px 0px", "120px 0px"]);

    const [flow, chainBox, holdings] = view.watched();
    act(() => view.set(flow as Element, true));
    act(() => view.set(flow as Element, false));
    await settle();
    expect(r.optionsBundle).toHaveBeenCalledTimes(1);
    expect(screen.getAllByText("Options flow unavailable")).toHaveLength(1);
    act(() => view.set(chainBox as Element, true));
    act(() => view.set(holdings as Element, true));
    expect(r.optionsChain).toHaveBeenCalledWith("AAPL", undefined);
    expect(r.holdings13f).toHaveBeenCalledTimes(1);
  });

  it("load at once where the browser cannot observe", async () => {
    view.restore();
    const previous = globalThis.IntersectionObserver;
    // @ts-expect-error: a browser without the observer
    delete globalThis.IntersectionObserver;
    try {
      const r = readers();
      render(<OptionsChainSection symbol="AAPL" readers={r} />);
      await settle();
      expect(r.optionsChain).toHaveBeenCalledTimes(1);
    } finally {
      globalThis.IntersectionObserver = previous;
    }
  });
});

describe("options chain", () => {
  it("picks the first expiration without asking again, and drops a late answer for the one left", async () => {
    const first = deferred<unknown>();
    const late = deferred<unknown>();
    const latest = deferred<unknown>();
    const answers = [first, late, latest];
    const optionsChain = vi.fn(() => (answers.shift() as ReturnType<typeof deferred<unknown>>).promise);
    const r = readers({ optionsChain });
    render(<OptionsChainSection symbol="AAPL" readers={r} />);
    act(() => view.set(view.watched()[0] as Element, true));
    first.resolve(chain("2026-12-18", 100));
    await settle();
    expect(screen.getByTestId("chain-calls")).toHaveTextContent("100.00");
    expect(screen.getByTestId("chain-volumes")).toHaveTextContent("Vol C/P 0 / 5");
    expect(screen.getByTestId("chain-volumes")).not.toHaveTextContent("P/C");
    expect(optionsChain).toHaveBeenCalledTimes(1);

    const select = screen.getByTestId("chain-expiration");
    fireEvent.change(select, { target: { value: "2027-01-15" } });
    fireEvent.change(select, { target: { value: "2026-12-18" } });
    expect(optionsChain.mock.calls.map((c) => c.at(1))).toEqual([undefined, "2027-01-15", "2026-12-18"]);
    latest.resolve(chain("2026-12-18", 120));
    await settle();
    late.resolve(chain("2027-01-15", 999));
    await settle();
    expect(screen.getByTestId("chain-calls")).toHaveTextContent("120.00");
    expect(screen.queryByText("999.00")).toBeNull();
  });

  it("shows nothing at all when the answer is marked unavailable", async () => {
    const r = readers({ optionsChain: vi.fn(async () => ({ unavailable: true, contracts: [] })) });
    render(<OptionsChainSection symbol="AAPL" readers={r} />);
    act(() => view.set(view.watched()[0] as Element, true));
    await settle();
    expect(screen.queryByTestId("options-chain-section")).toBeNull();
  });
});

describe("options monitor", () => {
  it("loads again with the expiration its first answer names", async () => {
    const optionsMonitor = vi.fn(async (_symbol: string, expiration?: string) => ({
      expiration: "2026-12-18",
      expirations: ["2026-12-18"],
      calls: [
        { strike: expiration ? 190 : 180, bid: 1, ask: 2, volume: 3, openInterest: 4, moneyness: "atm" },
      ],
      puts: [],
      underlyingPrice: 190.5,
      atmStrike: 190,
    }));
    render(<OptionsMonitorSection symbol="AAPL" readers={readers({ optionsMonitor })} />);
    await settle();
    await settle();
    expect(optionsMonitor.mock.calls).toEqual([
      ["AAPL", undefined],
      ["AAPL", "2026-12-18"],
    ]);
    expect(screen.getByTestId("monitor-calls")).toHaveTextContent("190");
    expect(screen.getByTestId("monitor-calls").querySelector("[data-atm='true']")).not.toBeNull();
    expect(screen.getByText("Spot 190.50 · ATM 190")).toBeInTheDocument();
  });
});

describe("service texts stay inert", () => {
  it("a transcript holding markup is shown as text", async () => {
    const hostile = '<img src=x onerror="window.__pwned=1"><b>bold</b>';
    const r = readers({
      transcripts: vi.fn(async () => ({
        transcripts: [{ year: 2026, quarter: 1, date: "2026-04-30", excerpt: hostile }],
      })),
      transcript: vi.fn(async () => ({ transcripts: [{ content: hostile }] })),
    });
    const { container } = render(<TranscriptsSection symbol="AAPL" readers={r} />);
    await settle();
    fireEvent.click(screen.getByText("2026 Q1"));
    await settle();
    expect(r.transcript).toHaveBeenCalledWith("AAPL", 2026, 1);
    expect(screen.getByTestId("transcript-text").textContent).toBe(hostile);
    expect(container.querySelector("img, b")).toBeNull();
  });

  it("a news item with a script address is plain text; a web address opens outside", async () => {
    const open = vi.spyOn(opener, "openUrl").mockResolvedValue();
    render(
      <NewsSection
        loading={false}
        news={[
          { title: "Trap", url: "javascript:alert(1)", source: "X" },
          { title: "Real", url: "https://news.example/real", insights: [{ sentiment: "positive" }] },
        ]}
      />,
    );
    expect(screen.getByText("Trap").closest("a")).toBeNull();
    const link = screen.getByText("Real").closest("a");
    expect(link?.getAttribute("href")).toBe("https://news.example/real");
    expect(screen.getByText("positive")).toBeInTheDocument();
    fireEvent.click(link as HTMLElement);
    expect(open).toHaveBeenCalledWith("https://news.example/real");
  });
});

describe("13F holders", () => {
  const holding = (issuer: string, i: number) => ({
    issuer,
    valueUsd: 1e9 + i,
    shares: 2.5e6,
    cusip: `C${i}`,
  });
  const filing = (filingUrl: string, issuers: string[]) => ({
    filerName: "Berkshire Hathaway",
    reportDate: "2026-09-30",
    filingUrl,
    holdings: issuers.map(holding),
  });
  async function shown(symbol: string, answer: unknown) {
    const holdings13f = vi.fn(async () => answer);
    render(<HoldingsSection symbol={symbol} readers={readers({ holdings13f })} />);
    act(() => view.set(view.watched()[0] as Element, true));
    await settle();
    return holdings13f;
  }
  const issuers = () =>
    [...document.querySelectorAll("[data-testid='holdings-table'] tbody tr")].map(
      (r) => r.firstElementChild?.textContent,
    );

  it.each([
    ["BRK.B", 15],
    ["brk-a.us", 15],
    ["BRK", 15],
  ])("the filer's own stock %s lists its top %i and the full filing", async (symbol, count) => {
    await shown(
      symbol,
      filing(
        "https://www.sec.gov/x",
        Array.from({ length: 20 }, (_, i) => `ISSUER ${i}`),
      ),
    );
    expect(issuers()).toHaveLength(count);
    expect(screen.getByText("Berkshire Hathaway · 2026-09-30")).toBeInTheDocument();
    expect(screen.getByText("Full 13F on SEC EDGAR →").closest("a")?.getAttribute("href")).toBe(
      "https://www.sec.gov/x",
    );
  });

  it("a stock whose first four letters no issuer names is not held", async () => {
    const names = ["Apple Inc", "APPLIED MATLS", "APPLOVIN", "Bank", "apple a", "apple b", "apple c"];
    await shown("AAPL", filing("https://www.sec.gov/x", names));
    expect(issuers()).toEqual([]);
    expect(screen.getByText(/Not in Berkshire’s latest 13F top holdings./)).toBeInTheDocument();
  });

  it("another stock lists at most five holdings naming its symbol without the .US", async () => {
    await shown(
      "APP.US",
      filing("https://www.sec.gov/x", [
        "Apple Inc",
        "APPLIED MATLS",
        "Bank",
        "apple a",
        "apple b",
        "apple c",
        "apple d",
      ]),
    );
    expect(issuers()).toEqual(["Apple Inc", "APPLIED MATLS", "apple a", "apple b", "apple c"]);
    const first = document.querySelector("[data-testid='holdings-table'] tbody tr");
    expect(first?.textContent).toBe("Apple Inc$1.0B2.5M");
    expect(screen.queryByText("Full 13F on SEC EDGAR →")).toBeNull();
  });

  it.each([
    ["https://www.sec.gov/Archives/x", true],
    ["javascript:alert(1)", false],
    ["", false],
  ])("the filing address %s is a link: %s", async (filingUrl, link) => {
    await shown("MSFT", { ...filing(filingUrl, ["Apple Inc"]), filerName: null });
    expect(screen.getByText(/^Institutional · /)).toBeInTheDocument();
    const view13f = screen.getByText("View filing");
    expect(view13f.closest("a")?.getAttribute("href") ?? null).toBe(link ? filingUrl : null);
  });

  it("a failure shows the fallback, and Retry asks again", async () => {
    const holdings13f = vi
      .fn()
      .mockRejectedValueOnce(new Error("down"))
      .mockResolvedValue(filing("", ["MSFT CORP"]));
    render(<HoldingsSection symbol="MSFT" readers={readers({ holdings13f })} />);
    act(() => view.set(view.watched()[0] as Element, true));
    expect(screen.getByText("Loading 13F…")).toBeInTheDocument();
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    await settle();
    expect(holdings13f).toHaveBeenCalledTimes(2);
    expect(issuers()).toEqual(["MSFT CORP"]);
  });
});

describe("13F search", () => {
  const input = () => screen.getByPlaceholderText("AAPL");

  it("asks nothing for a blank query, then the trimmed one, showing … while it runs", async () => {
    const answer = deferred<unknown>();
    const search13f = vi.fn(() => answer.promise);
    render(<Search13fSection readers={readers({ search13f })} />);
    fireEvent.click(screen.getByRole("button", { name: "Search" }));
    fireEvent.change(input(), { target: { value: "   " } });
    fireEvent.submit(input());
    expect(search13f).not.toHaveBeenCalled();
    fireEvent.change(input(), { target: { value: "  apple " } });
    fireEvent.submit(input());
    expect(search13f).toHaveBeenCalledWith("apple");
    expect(screen.getByRole("button", { name: "…" })).toBeInTheDocument();
    answer.resolve({
      note: "Top filers only",
      results: [
        { name: "Vanguard", value: 1_234_567_890 },
        { cik: "0000102909", shares: 5000 },
        { cik: 1067983 },
        { name: "<img src=x onerror=alert(1)>" },
        "not a row",
      ],
    });
    await settle();
    expect(screen.getByRole("button", { name: "Search" })).toBeInTheDocument();
    expect(screen.getByText("Top filers only")).toBeInTheDocument();
    const rows = [...screen.getByTestId("search13f-results").children].map((li) => li.textContent);
    expect(rows).toEqual([
      "Vanguard$1234.6M",
      "00001029095000 sh",
      "1067983—",
      "<img src=x onerror=alert(1)>—",
    ]);
    expect(screen.getByTestId("search13f-results").querySelector("img")).toBeNull();
  });

  it("a failure says the search is unavailable, and a later answer clears it", async () => {
    const search13f = vi
      .fn()
      .mockRejectedValueOnce(new Error("down"))
      .mockResolvedValue({ results: [{ name: "Ok" }] });
    render(<Search13fSection readers={readers({ search13f })} />);
    fireEvent.change(input(), { target: { value: "x" } });
    fireEvent.submit(input());
    await settle();
    expect(screen.getByText("13F search is unavailable right now.")).toBeInTheDocument();
    fireEvent.submit(input());
    await settle();
    expect(screen.queryByText("13F search is unavailable right now.")).toBeNull();
    expect(screen.getByText("Ok")).toBeInTheDocument();
  });
});
