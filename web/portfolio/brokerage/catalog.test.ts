// The catalogue's look-ups and the link's small rules on plain values.
import { describe, expect, it } from "vitest";
import { parseBrokerageCallback } from "../brokerageCallback";
import {
  connectedValue,
  findBrokerLogo,
  linkPill,
  logoMapOf,
  navBucket,
  normalizeSlug,
  resolveBrokerBrand,
} from "./catalog";
import { outcomeOf } from "./store";

const logos = logoMapOf([
  { slug: "interactive-brokers", logoUrl: "https://l/ib-wide.png", squareLogoUrl: "https://l/ib.png" },
  { slug: "SCHWAB", logoUrl: "https://l/schwab.png" },
  { slug: "NOLOGO", squareLogoUrl: null, logoUrl: "" },
]);

describe("logos and brands", () => {
  it.each([
    ["Interactive_Brokers", "https://l/ib.png"],
    ["INTERACTIVE", "https://l/ib.png"],
    ["schwab-us", "https://l/schwab.png"],
    ["nologo", null],
    ["", null],
    ["Vanguard", null],
  ])("logo of %s is %s", (key, url) => {
    expect(findBrokerLogo(key, logos)).toBe(url);
  });

  it.each([
    ["Charles Schwab", undefined, { initials: "SC", logo: "https://l/schwab.png" }],
    ["My Robinhood account", undefined, { initials: "RH", logo: null }],
    ["Interactive Brokers LLC", "INTERACTIVE_BROKERS", { initials: "IB", logo: "https://l/ib.png" }],
    ["Some Bank", "SCHWAB", { initials: "SC", logo: "https://l/schwab.png" }],
    ["tasty works", undefined, { initials: "TA", chip: "bg-gold/15 text-gold", logo: null }],
    ["--", undefined, { initials: "··", logo: null }],
  ])("brand of %s (slug %s)", (name, slug, expected) => {
    expect(resolveBrokerBrand(name, logos, slug)).toMatchObject(expected);
  });

  it("normalises slugs to A-Z and 0-9", () => {
    expect(normalizeSlug("e-Toro 2")).toBe("ETORO2");
  });
});

describe("rules", () => {
  it.each([
    [-5, "0"],
    [0, "0"],
    [999, "<1k"],
    [1_000, "1k-10k"],
    [9_999.99, "1k-10k"],
    [10_000, "10k-50k"],
    [50_000, "50k-250k"],
    [249_999, "50k-250k"],
    [250_000, "250k+"],
  ])("a connected value of %s is bucket %s", (value, bucket) => {
    expect(navBucket(value)).toBe(bucket);
  });

  const NOW = Date.parse("2026-01-07T16:00:00Z");
  const ago = (minutes: number) => new Date(NOW - minutes * 60_000).toISOString();
  it.each([
    [[{ id: "a", brokerName: "X", totalValue: 10 }], ago(31), "needs-refresh"],
    [[{ id: "a", brokerName: "X", totalValue: 10 }], ago(30), "up-to-date"],
    [[{ id: "a", brokerName: "X", totalValue: 0 }], ago(31), "just-connected"],
    [[], undefined, "just-connected"],
  ])("accounts %j synced at %s: %s", (accounts, synced, pill) => {
    expect(linkPill(accounts, synced, NOW)).toBe(pill);
  });

  it("the connected value is the accounts' sum when above 0, else the base value", () => {
    expect(connectedValue([{ id: "a", brokerName: "X", totalValue: 5 }], 99)).toBe(5);
    expect(connectedValue([{ id: "a", brokerName: "X", totalValue: 0 }], 99)).toBe(99);
    expect(connectedValue([], undefined)).toBe(0);
  });

  it.each([
    ["zuvo://brokerage/callback?status=error&error_code=X9", { status: "ERROR", errorCode: "X9" }],
    ["zuvo://brokerage/callback", { status: "SUCCESS" }],
  ])("the callback %s becomes the event's outcome unchanged", (url, outcome) => {
    expect(outcomeOf(parseBrokerageCallback(url))).toEqual(outcome);
  });

  it("an unreadable event detail is a success", () => {
    expect(outcomeOf(null)).toEqual({ status: "SUCCESS" });
    expect(outcomeOf({ status: "weird", errorCode: 5 })).toEqual({ status: "SUCCESS" });
  });
});
