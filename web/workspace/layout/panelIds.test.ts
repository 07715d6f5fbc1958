// @vitest-environment node
import { assetFromParams, isOpenTabRecord, panelDescriptor, parseOpenTabs } from "./panelIds";

describe("panelDescriptor", () => {
  it.each([
    ["dashboard", { component: "dashboard", tabComponent: "dashboardTab" }],
    ["settings", { component: "settings", tabComponent: "settingsTab" }],
    ["status", { component: "status", tabComponent: "statusTab" }],
    ["portfolio", { component: "portfolio", tabComponent: "portfolioTab" }],
    ["bot-portfolio", { component: "botPortfolio", tabComponent: "botPortfolioTab" }],
    ["earnings-calendar", { component: "earningsCalendar", tabComponent: "earningsCalendarTab" }],
    ["research", { component: "research", tabComponent: "researchTab" }],
    ["STOCK-AAPL", { component: "asset", tabComponent: "assetTab" }],
    ["CRYPTO-BTC-USD", { component: "asset", tabComponent: "assetTab" }],
    ["FOREX-EURUSD", { component: "asset", tabComponent: "assetTab" }],
    ["COMMODITY-GC=F", { component: "asset", tabComponent: "assetTab" }],
  ])("%s has a descriptor", (id, expected) => {
    expect(panelDescriptor(id)).toEqual(expected);
  });

  it.each([
    "news-1",
    "-AAPL",
    "stock-AAPL",
    "STOCK",
    "BOND-X",
    "",
    "toString",
    "__proto__",
  ])("%s has none", (id) => {
    expect(panelDescriptor(id)).toBeNull();
  });
});

const good = {
  id: "STOCK-AAPL",
  component: "asset",
  tabComponent: "assetTab",
  title: "AAPL",
  params: { asset: { symbol: "AAPL", name: "Apple", type: "STOCK" } },
};
const dashboard = {
  id: "dashboard",
  component: "dashboard",
  tabComponent: "dashboardTab",
  title: "Dashboard",
  params: {},
};

describe("stored tab records", () => {
  it.each<[string, unknown, boolean]>([
    ["a valid asset record", good, true],
    ["a valid singleton record", dashboard, true],
    ["wrong component for its id", { ...good, component: "dashboard" }, false],
    ["wrong tab component", { ...good, tabComponent: "dashboardTab" }, false],
    ["array params", { ...good, params: [] }, false],
    ["null params", { ...good, params: null }, false],
    ["missing params", { id: good.id, component: "asset", tabComponent: "assetTab", title: "AAPL" }, false],
    ["missing title", { ...dashboard, title: undefined }, false],
    ["numeric title", { ...dashboard, title: 5 }, false],
    ["id without descriptor", { ...good, id: "news-1" }, false],
    ["not an object", "STOCK-AAPL", false],
    ["null", null, false],
  ])("%s", (_name, record, valid) => {
    expect(isOpenTabRecord(record)).toBe(valid);
  });

  it.each<[string, string | null, unknown]>([
    ["absent", null, null],
    ["empty text", "", null],
    ["not JSON", "{oops", null],
    ["an object, not a list", JSON.stringify(good), null],
    ["one invalid record spoils the list", JSON.stringify([good, { ...dashboard, params: [] }]), null],
    ["an empty list", "[]", []],
    ["all valid, order kept", JSON.stringify([dashboard, good]), [dashboard, good]],
  ])("list: %s", (_name, raw, expected) => {
    expect(parseOpenTabs(raw)).toEqual(expected);
  });
});

describe("assetFromParams", () => {
  it("reads the asset of an asset panel and defaults its name", () => {
    expect(assetFromParams(good.params)).toEqual({ symbol: "AAPL", name: "Apple", type: "STOCK" });
    expect(assetFromParams({ asset: { symbol: "BTC-USD", type: "CRYPTO" } })).toEqual({
      symbol: "BTC-USD",
      name: "BTC-USD",
      type: "CRYPTO",
    });
  });

  it.each([
    undefined,
    {},
    { asset: null },
    { asset: { symbol: "X", type: "BOND" } },
    { asset: { type: "STOCK" } },
  ])("gives null for %j", (params) => {
    expect(assetFromParams(params)).toBeNull();
  });
});
