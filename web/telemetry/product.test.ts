import { HttpResponse, http } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { ANALYTICS_OPT_OUT_KEY } from "./constants";
import {
  analyticsMaskProps,
  BLOCK_SELECTOR,
  canvasMaskRegions,
  createProductAnalytics,
  MASK_TEXT_SELECTOR,
  type ProductAnalyticsDeps,
  type ProductLoader,
  productConfig,
} from "./product";

const batches: { event: string; properties: Record<string, unknown> }[][] = [];
const server = setupServer(
  http.post("https://ph.test/e/", async ({ request }) => {
    batches.push(
      ((await request.json()) as { batch: { event: string; properties: Record<string, unknown> }[] }).batch,
    );
    return HttpResponse.json({ status: 1 });
  }),
  http.post("https://ph.test/flags/", () => HttpResponse.json({ featureFlags: {} })),
  http.get("https://ph.test/*", () => new HttpResponse(null, { status: 404 })),
);
beforeAll(() => server.listen({ onUnhandledRequest: "bypass" }));
afterEach(() => {
  batches.length = 0;
  vi.useRealTimers();
});
afterAll(() => server.close());

function deps(over: Partial<ProductAnalyticsDeps> = {}): ProductAnalyticsDeps {
  return {
    load: async () => {
      throw new Error("no library in this test");
    },
    key: "phc_test",
    apiHost: "ph.test",
    uiHost: "ph-assets.test",
    isNativeShell: false,
    isPlayStore: false,
    isolated: false,
    storage: () => localStorage,
    sessionStorage: () => sessionStorage,
    hasWindow: () => true,
    hostName: () => "localhost",
    platform: "desktop",
    deviceProperties: () => ({ device_class: "desktop" }),
    acquisition: () => null,
    publish: () => {},
    ...over,
  };
}

/** A library that records what the wrapper asks of it. */
function recordingLoader() {
  const calls: unknown[][] = [];
  const configs: unknown[] = [];
  const client = new Proxy(
    {},
    {
      get:
        (_t, name) =>
        (...args: unknown[]) =>
          void calls.push([String(name), ...args]),
    },
  ) as ReturnType<Awaited<ReturnType<ProductLoader>>>;
  const load = vi.fn<ProductLoader>(async () => (_key, config) => {
    configs.push(config);
    return client;
  });
  return { calls, configs, load };
}

describe("product analytics with the library", () => {
  it("runs the first 40 of 45 early calls in order once ready and drops the rest", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval"] });
    let n = 0;
    const load: ProductLoader = async () => {
      const posthog = (await import("posthog-js")).default;
      // A named instance per test: the library keeps one default instance per page.
      return (key, config) => posthog.init(key, { ...config, capture_pageview: false }, `early-${n++}`);
    };
    const product = createProductAnalytics(deps({ load }));
    for (let i = 0; i < 45; i++) product.captureProductEvent(`early_${i}`, { i });
    await product.initProductAnalytics();
    for (let turn = 0; turn < 20; turn++) {
      vi.advanceTimersByTime(1_000);
      await new Promise((resolve) => setImmediate(resolve));
    }
    await vi.waitUntil(() => batches.flat().some((e) => e.event === "early_39"), {
      timeout: 5_000,
      interval: 5,
    });
    const early = batches.flat().filter((e) => e.event.startsWith("early_"));
    expect(early.map((e) => e.event)).toEqual(Array.from({ length: 40 }, (_, i) => `early_${i}`));
    expect(early[0]?.properties).toMatchObject({
      app: "zuvo",
      zuvo_platform: "desktop",
      device_class: "desktop",
    });
  });
});

describe("product analytics wrapper", () => {
  it("never loads the library when opted out before start, and drops calls meanwhile", async () => {
    const { load, calls } = recordingLoader();
    localStorage.setItem(ANALYTICS_OPT_OUT_KEY, "true");
    const product = createProductAnalytics(deps({ load }));
    product.captureProductEvent("x");
    await product.initProductAnalytics();
    expect(load).not.toHaveBeenCalled();
    localStorage.removeItem(ANALYTICS_OPT_OUT_KEY);
    product.setProductCaptureEnabled(true);
    await vi.waitFor(() => expect(load).toHaveBeenCalledTimes(1));
    await vi.waitFor(() => expect(calls.map((c) => c[0])).toContain("opt_in_capturing"));
    expect(calls.filter((c) => c[0] === "capture")).toEqual([]);
  });

  it("tries again on setProductCaptureEnabled(true) after a failed start", async () => {
    const { load: working, calls } = recordingLoader();
    let fail = true;
    const load: ProductLoader = () => (fail ? Promise.reject(new Error("chunk gone")) : working());
    const product = createProductAnalytics(deps({ load }));
    product.captureProductEvent("queued", { a: 1 });
    await product.initProductAnalytics();
    fail = false;
    product.setProductCaptureEnabled(true);
    await vi.waitFor(() => expect(calls.map((c) => c[0])).toContain("opt_in_capturing"));
    expect(calls).toContainEqual(["capture", "queued", { a: 1 }, undefined]);
  });

  it("registers acquisition and captures the landing once per browser session", async () => {
    const record = { first: { utm_source: "a" }, last: { utm_source: "b" } };
    for (let load = 0; load < 2; load++) {
      const { load: loader, calls } = recordingLoader();
      const product = createProductAnalytics(deps({ load: loader, acquisition: () => record }));
      await product.initProductAnalytics();
      expect(calls).toContainEqual(["register_once", { initial_utm_source: "a" }]);
      expect(calls).toContainEqual(["setPersonProperties", { utm_source: "b" }, { initial_utm_source: "a" }]);
      const landings = calls.filter((c) => c[0] === "capture" && c[1] === "acquisition_landing");
      expect(landings).toHaveLength(load === 0 ? 1 : 0);
    }
  });

  it("starts with every text and input masked and no request headers or bodies recorded", () => {
    const config = productConfig(deps({ isNativeShell: true, hostName: () => "eu.app.zuvo.example" }), false);
    expect(config).toMatchObject({
      api_host: "https://ph.test",
      ui_host: "https://ph-assets.test",
      person_profiles: "identified_only",
      capture_pageview: true,
      persistence: "localStorage+cookie",
      disable_compression: true,
      opt_out_useragent_filter: true,
      mask_all_text: true,
      mask_all_element_attributes: true,
      disable_external_dependency_loading: true,
      cross_subdomain_cookie: true,
      session_recording: {
        maskAllInputs: true,
        maskTextSelector: "*, .ph-mask, [data-ph-mask]",
        blockSelector:
          ".ph-no-capture, .ph-mask canvas, .ph-mask svg, [data-ph-mask] canvas, [data-ph-mask] svg",
        recordHeaders: false,
        recordBody: false,
      },
    });
    expect([MASK_TEXT_SELECTOR, BLOCK_SELECTOR]).toEqual([
      config.session_recording?.maskTextSelector,
      config.session_recording?.blockSelector,
    ]);
    expect(productConfig(deps(), true)).toMatchObject({
      opt_out_capturing_by_default: true,
      capture_pageview: false,
      capture_pageleave: false,
      autocapture: false,
      disable_session_recording: true,
      cross_subdomain_cookie: false,
    });
  });

  it("removes geo-IP fields on Play Store builds", () => {
    const strip = productConfig(deps({ isPlayStore: true }), false).before_send;
    const event = { uuid: "1", event: "e", properties: { $ip: "1.2.3.4", $geoip_city_name: "X", keep: 1 } };
    const sent = (typeof strip === "function" ? strip(event as never) : null) as typeof event | null;
    expect(sent?.properties).toEqual({ keep: 1, $geoip_disable: true });
  });

  it("covers a canvas inside a masked element with one region of its size", () => {
    document.body.innerHTML = `<div ${Object.entries(analyticsMaskProps("p-2"))
      .map(([k, v]) => `${k === "className" ? "class" : k}="${v}"`)
      .join(" ")}><canvas id="in"></canvas></div><canvas id="out"></canvas>`;
    const inside = document.getElementById("in") as HTMLCanvasElement;
    const outside = document.getElementById("out") as HTMLCanvasElement;
    expect(inside.closest("div")?.className).toBe("ph-mask p-2");
    expect(canvasMaskRegions(inside)).toEqual([]);
    for (const canvas of [inside, outside]) {
      Object.defineProperty(canvas, "clientWidth", { value: 300 });
      Object.defineProperty(canvas, "clientHeight", { value: 150 });
    }
    expect(canvasMaskRegions(inside)).toEqual([{ x: 0, y: 0, width: 300, height: 150 }]);
    expect(canvasMaskRegions(outside)).toEqual([]);
  });
});
