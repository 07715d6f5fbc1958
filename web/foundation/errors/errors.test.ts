// @vitest-environment node
import { describe, expect, it } from "vitest";
import { isPresentableErrorDetail, scrubErrorDetail, serviceErrorMessage } from "./details";
import { errorMessage } from "./message";
import {
  mentionsDataVendor,
  newsSourceLabel,
  publicToolName,
  scrubVendorNames,
  stripVendorSourceFields,
} from "./vendors";

describe("isPresentableErrorDetail", () => {
  it.each([
    [400, "Symbol not found for this market", true],
    [429, "You have reached your daily limit.", true],
    [404, "  Watchlist not found.  ", true],
    [400, "Bad Request", false],
    [403, " forbidden resource ", false],
    [400, "email must be an email", false],
    [400, "property name should not exist", false],
    [400, "each value in symbols must be a string", false],
    [404, "Cannot GET /api/x", false],
    [500, "Symbol not found for this market", false],
    [399, "Symbol not found for this market", false],
    [422, "ValidationError: x", false],
    [400, "Request failed: POST /portfolio", false],
    [400, "See /docs for details", false],
    [400, "See https://example.com", false],
    [400, "NullPointerException thrown", false],
    [400, "connect ECONNREFUSED", false],
    [400, "Expected {symbol}", false],
    [400, "Use `symbol`", false],
    [400, "Prisma client failed", false],
    [400, "", false],
    [400, "   ", false],
    [400, undefined, false],
  ])("%i %j gives %s", (status, detail, expected) => {
    expect(isPresentableErrorDetail(status, detail)).toBe(expected);
  });
});

describe("scrubVendorNames", () => {
  it.each([
    ["Data from Polygon and FRED", "Data from market data and macro data"],
    ["fred said hello", "fred said hello"],
    ["series_fred", "series_macro data"],
    ["fred_series", "macro data_series"],
    ["Quiver Quant and quiver", "congressional & insider data and congressional & insider data"],
    ["Unusual-Whales sweep hit", "options-flow data sweep flow"],
    ["repeated_hits_ascending_fill", "repeated same-strike flow"],
    ["see polygon.io or massive.com", "see market data or market data"],
    ["a massive rally", "a massive rally"],
    ["massive_quotes", "market data_quotes"],
    ["Yahoo Finance and yahoo", "market data and market data"],
    ["Ask GPT-4o or gpt4 or grok-2", "Ask the AI model or the AI model or the AI model"],
    ["Coinbase price", "Coinbase price"],
    ["coinbase_price", "market data_price"],
    ["Finnhubs are not Finnhub", "Finnhubs are not market data"],
    ["Connected through SnapTrade", "Connected through the brokerage connection"],
    ["$& and $1 stay", "$& and $1 stay"],
  ])("%s", (text, expected) => {
    expect(scrubVendorNames(text)).toBe(expected);
  });

  it("gives an empty text for none", () => {
    expect(scrubVendorNames(null)).toBe("");
    expect(scrubVendorNames(undefined)).toBe("");
  });
});

describe("scrubErrorDetail", () => {
  it.each([
    ["Finnhub API error 429", undefined, "Data request failed"],
    ["Finnhub data is delayed", undefined, "market data data is delayed"],
    ["Polygon: 503", "Network or server error. Try again.", "Network or server error. Try again."],
    ["yahoo finance quote feed ERROR", undefined, "Data request failed"],
    ["FRED series error", undefined, "Data request failed"],
    ["fred series error", undefined, "fred series error"],
    ["Finnhub one two three error", undefined, "market data one two three error"],
    ["Finnhub 700", undefined, "market data 700"],
    ["Symbol not found", undefined, "Symbol not found"],
  ])("%s", (detail, fallback, expected) => {
    expect(scrubErrorDetail(detail, fallback)).toBe(expected);
  });

  it("serviceErrorMessage takes a presentable detail, scrubbed, else the fallback", () => {
    expect(serviceErrorMessage(400, "Polygon has no such symbol", "F")).toBe(
      "market data has no such symbol",
    );
    expect(serviceErrorMessage(400, "Finnhub API error 429", "F")).toBe("F");
    expect(serviceErrorMessage(500, "Symbol not found", "F")).toBe("F");
    expect(serviceErrorMessage(404, undefined, "F")).toBe("F");
  });
});

describe("tool names, news sources, source fields", () => {
  it.each([
    ["get_polygon_quotes", "get_market_data"],
    ["xai_web_search", "web_search"],
    ["get_ecb_rate", "get_policy_rate"],
    ["get_quote", "get_quote"],
    ["__proto__", "__proto__"],
    ["constructor", "constructor"],
  ])("publicToolName(%s) is %s", (name, expected) => {
    expect(publicToolName(name)).toBe(expected);
  });

  it.each([
    ["  Reuters ", "Market News", "Reuters"],
    ["Yahoo Finance", "Market News", "Market News"],
    ["", "Marktnachrichten", "Marktnachrichten"],
    [null, undefined, "Market News"],
  ])("newsSourceLabel(%j)", (source, fallback, expected) => {
    expect(newsSourceLabel(source, fallback)).toBe(expected);
  });

  it("mentionsDataVendor ignores scope and case", () => {
    expect(mentionsDataVendor("via fred")).toBe(true);
    expect(mentionsDataVendor("via Coinbase")).toBe(true);
    expect(mentionsDataVendor("Federal data")).toBe(false);
  });

  it("stripVendorSourceFields drops vendor source fields at any depth and copies the rest", () => {
    const input = JSON.parse(
      '{"price": 1, "Source": "Polygon", "provider": "exchange", "items": [{"data_source": {"name": "finnhub"}, "x": 2}],' +
        ' "__proto__": {"polluted": true}, "note": "from Polygon"}',
    );
    const out = stripVendorSourceFields(input);
    expect(out).toEqual(
      JSON.parse(
        '{"price": 1, "provider": "exchange", "items": [{"x": 2}], "__proto__": {"polluted": true}, "note": "from Polygon"}',
      ),
    );
    expect(Object.getPrototypeOf(out)).toBe(Object.prototype);
    expect(Object.hasOwn(out, "__proto__")).toBe(true);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    expect(out.items).not.toBe(input.items);
    expect(stripVendorSourceFields("Polygon")).toBe("Polygon");
  });
});

describe("errorMessage", () => {
  it.each([
    [new Error("Note too long"), undefined, "Note too long"],
    [new Error(""), "Could not save", "Could not save"],
    [new Error(""), undefined, "Error"],
    ["resource id 7 is invalid", undefined, "resource id 7 is invalid"],
    ["", "fallback", "fallback"],
    [{ code: 5 }, "", ""],
    [undefined, undefined, "undefined"],
  ])("%o with fallback %j gives %j", (error, fallback, expected) => {
    expect(errorMessage(error, fallback)).toBe(expected);
  });
});
