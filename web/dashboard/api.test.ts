// @vitest-environment node
// The dashboard's service calls on a fake client: query strings, the exchange mapping, the prices
// single flight, and the shapes the answers are mapped from.
import { beforeAll, describe, expect, it, vi } from "vitest";
import { deferred } from "../test/deferred";
import { loadAllDictionaries } from "../test/dictionaries";
import { createDashboardApi, queryString, stockMoversExchange } from "./api";
import { createMoversCache } from "./moversCache";

// The texts these results are made of.
beforeAll(loadAllDictionaries);

function setup(answer: (path: string) => unknown = () => ({})) {
  const get = vi.fn(async (path: string) => answer(path));
  const api = createDashboardApi({
    get: get as <T>(path: string) => Promise<T>,
    movers: createMoversCache({ storage: () => null, now: () => 0 }),
    now: () => 0,
  });
  return { api, get };
}

describe("queryString", () => {
  it.each([
    [[], ""],
    [[["a", undefined]], ""],
    [
      [
        ["limit", 20],
        ["exchange", ""],
        ["sector", "Real Estate & Co"],
      ],
      "?limit=20&sector=Real%20Estate%20%26%20Co",
    ],
    [[["minPctChange", 0]], "?minPctChange=0"],
  ] as const)("%j gives %s", (params, expected) => {
    expect(queryString(params)).toBe(expected);
  });
});

describe("stockMoversExchange", () => {
  it.each([
    ["dax", "XETRA"],
    ["nyse", "US"],
    ["Nasdaq", "US"],
    ["ibex", "MC"],
    ["euronext", "PA"],
    ["other", "US"],
    ["lse", "LSE"],
    [undefined, undefined],
  ])("%s is sent as %s", (exchange, expected) => {
    expect(stockMoversExchange(exchange)).toBe(expected);
  });

  it("is used in the stock movers path", async () => {
    const { api, get } = setup(() => []);
    await api.fetchStockMovers({ exchange: "dax" });
    expect(get).toHaveBeenCalledWith("/movers/stocks?top=20&exchange=XETRA");
  });
});

describe("dashboard api", () => {
  it("shares one prices request while it runs and starts a new one after it settles, also after a failure", async () => {
    const first = deferred<unknown>();
    const get = vi
      .fn()
      .mockImplementationOnce(() => first.promise)
      .mockResolvedValue({ timestamp: "t" });
    const api = createDashboardApi({
      get,
      movers: createMoversCache({ storage: () => null, now: () => 0 }),
      now: () => 0,
    });
    const a = api.fetchDashboardPrices();
    const b = api.fetchDashboardPrices();
    expect(b).toBe(a);
    first.reject(new Error("x"));
    await expect(a).rejects.toThrow("x");
    await expect(api.fetchDashboardPrices()).resolves.toEqual({ timestamp: "t" });
    expect(get).toHaveBeenCalledTimes(2);
  });

  it("asks for snapshots as one encoded value and answers an empty list without a request", async () => {
    const { api, get } = setup();
    expect(await api.fetchSnapshots([])).toEqual({});
    expect(get).not.toHaveBeenCalled();
    await api.fetchSnapshots(["SAP.XETRA", "0700.HK"]);
    expect(get).toHaveBeenCalledWith("/stocks/snapshots/alpaca?symbols=SAP.XETRA%2C0700.HK");
  });

  it.each([
    ["a bare list", [{ id: 1 }], [{ id: 1 }]],
    ["a data field", { data: [{ id: 2 }] }, [{ id: 2 }]],
    ["neither", { rows: [] }, []],
  ])("takes politician trades from %s", async (_name, answer, expected) => {
    const { api, get } = setup(() => answer);
    expect(await api.fetchPoliticianTrades("MSFT")).toEqual(expected);
    expect(get).toHaveBeenCalledWith("/stocks/MSFT/politician-trades?limit=10");
  });

  it("maps IPO and dividend rows from the answer's names", async () => {
    const { api } = setup((path) =>
      path === "/dashboard/ipos"
        ? {
            ipos: [
              { company: "Acme", shares: 5 },
              { symbol: "B", companyName: "Beta", expectedDate: "2026-01-02" },
            ],
          }
        : { dividends: [{ symbol: "K", payDate: "2026-02-01" }] },
    );
    const ipos = await api.fetchIpoCalendar();
    expect(ipos[0]).toMatchObject({ symbol: "", companyName: "Acme", sharesOffered: 5, expectedDate: null });
    expect(ipos[1]).toMatchObject({ symbol: "B", companyName: "Beta", expectedDate: "2026-01-02" });
    expect(await api.fetchDividendCalendar()).toEqual([
      {
        symbol: "K",
        companyName: undefined,
        exDate: "",
        paymentDate: "2026-02-01",
        amount: 0,
        yield: undefined,
        frequency: undefined,
      },
    ]);
  });

  it("refuses an FOMC answer without a next meeting with its own text", async () => {
    const { api } = setup(() => ({ upcoming: [] }));
    await expect(api.fetchFomcSchedule()).rejects.toThrow("No upcoming FOMC meetings");
  });
});
