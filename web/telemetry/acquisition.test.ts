import { describe, expect, it } from "vitest";
import {
  ACQUISITION_KEY,
  captureAcquisition,
  cleanAcquisitionValue,
  productAcquisitionProperties,
  readAcquisition,
  registrationProperties,
  signupAttribution,
} from "./acquisition";
import { fakeAcquisitionEnv } from "./acquisitionTesting";
import { ANALYTICS_OPT_OUT_KEY } from "./constants";

describe("acquisition values", () => {
  it.each([
    ["news letter", "newsletter"],
    ["  spring_2025.v1~a:b+c-d  ", "spring_2025.v1~a:b+c-d"],
    ["<script>alert(1)</script>", "scriptalert1script"],
    ["é", undefined],
    ["   ", undefined],
    ["x".repeat(150), "x".repeat(100)],
  ])("cleans %j to %j", (raw, cleaned) => {
    expect(cleanAcquisitionValue(raw)).toBe(cleaned);
  });
});

describe("captureAcquisition", () => {
  it("keeps the first visit as first touch and overlays the second on the last touch", () => {
    const page = fakeAcquisitionEnv("?utm_source=news%20letter&utm_medium=email&other=1");
    expect(captureAcquisition(page.env)).toEqual({
      first: { utm_source: "newsletter", utm_medium: "email" },
      last: { utm_source: "newsletter", utm_medium: "email" },
    });
    page.page.search = "?utm_campaign=spring";
    const second = captureAcquisition(page.env);
    expect(second).toEqual({
      first: { utm_source: "newsletter", utm_medium: "email" },
      last: { utm_source: "newsletter", utm_medium: "email", utm_campaign: "spring" },
    });
    expect(JSON.parse(page.store.get(ACQUISITION_KEY) ?? "")).toEqual({ v: 1, ...second });
    // A visit without parameters changes nothing and writes nothing.
    page.page.search = "";
    const writes = page.written.length;
    expect(captureAcquisition(page.env)).toEqual(second);
    expect(page.written).toHaveLength(writes);
  });

  it("writes the cookie for 90 days, Secure over https, for the web domain and its subdomains", () => {
    const page = fakeAcquisitionEnv("?gclid=abc", "eu.app.zuvo.example", "https:");
    captureAcquisition(page.env);
    expect(page.written[0]).toMatch(
      /^zuvo_acq=%7B.*; Path=\/; Max-Age=7776000; SameSite=Lax; Secure; Domain=\.app\.zuvo\.example$/,
    );
    const plain = fakeAcquisitionEnv("?gclid=abc", "localhost", "http:");
    captureAcquisition(plain.env);
    expect(plain.written[0]).not.toMatch(/Secure|Domain/);
  });

  it("restores local storage from the cookie, merging both", () => {
    const page = fakeAcquisitionEnv();
    const cookie = { v: 1, first: { utm_source: "ads" }, last: { utm_source: "ads", utm_term: "t" } };
    page.jar.set("zuvo_acq", encodeURIComponent(JSON.stringify(cookie)));
    page.store.set(ACQUISITION_KEY, JSON.stringify({ v: 1, first: {}, last: { utm_campaign: "c" } }));
    expect(readAcquisition(page.env)).toEqual({
      first: { utm_source: "ads" },
      last: { utm_source: "ads", utm_term: "t", utm_campaign: "c" },
    });
    page.store.delete(ACQUISITION_KEY);
    expect(captureAcquisition(page.env)).toEqual({ first: cookie.first, last: cookie.last });
    expect(page.store.has(ACQUISITION_KEY)).toBe(true);
  });

  it("captures nothing while opted out, and ignores broken stored data", () => {
    const page = fakeAcquisitionEnv("?utm_source=a");
    page.store.set(ANALYTICS_OPT_OUT_KEY, "true");
    expect(captureAcquisition(page.env)).toBeNull();
    expect(page.store.has(ACQUISITION_KEY)).toBe(false);
    const broken = fakeAcquisitionEnv();
    broken.store.set(ACQUISITION_KEY, "{not json");
    broken.jar.set("zuvo_acq", "%E0%A4%A");
    expect(readAcquisition(broken.env)).toBeNull();
  });
});

describe("sign-up and analytics properties", () => {
  it.each([
    ["a twclid only", { twclid: "t1" }, "", { acquisitionSource: "x", twclid: "t1" }],
    [
      "a click id cookie as JSON",
      {},
      JSON.stringify({ gclid: "g1", wbraid: "w1" }),
      { acquisitionSource: "google_ads", gclid: "g1", wbraid: "w1" },
    ],
    [
      "a click id cookie as a query",
      {},
      "gbraid=b1&gclid=g2",
      { acquisitionSource: "google_ads", gclid: "g2", gbraid: "b1" },
    ],
    ["a bare gclid cookie", {}, "g3", { acquisitionSource: "google_ads", gclid: "g3" }],
    [
      "the cookie's gclid over the address's",
      { utm_source: "s", gclid: "mine" },
      "theirs",
      { acquisitionSource: "s", utmSource: "s", gclid: "theirs" },
    ],
    ["nothing", {}, "", null],
  ])("with %s the sign-up report is %j", (_name, first, cookie, body) => {
    const page = fakeAcquisitionEnv();
    if (cookie) page.jar.set("_zuvo_gclid", encodeURIComponent(cookie));
    expect(signupAttribution({ first, last: {} }, page.env)).toEqual(body);
  });

  it("names registrations after the first touch, with the initial values set once", () => {
    expect(
      registrationProperties({ first: {}, last: { utm_source: "news", utm_campaign: "spring" } }),
    ).toEqual({
      properties: { acquisition_source: "news", utm_source: "news", utm_campaign: "spring" },
      setOnce: {
        initial_acquisition_source: "news",
        initial_utm_source: "news",
        initial_utm_campaign: "spring",
      },
    });
    // The click-id cookie does not count here.
    expect(registrationProperties({ first: { utm_medium: "m" }, last: {} })).toBeNull();
  });

  it("gives product analytics the current touch and the first one as initial", () => {
    expect(
      productAcquisitionProperties({ first: { utm_source: "a" }, last: { utm_source: "b", utm_term: "t" } }),
    ).toEqual({
      super: { utm_source: "b", utm_term: "t" },
      set: { utm_source: "b", utm_term: "t" },
      once: { initial_utm_source: "a" },
      setOnce: { initial_utm_source: "a" },
    });
  });
});
