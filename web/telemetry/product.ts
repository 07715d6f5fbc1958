// Product analytics: events, identified people and masked session recordings. The library loads on
// first use (inside the shell the full bundle that loads nothing from outside, elsewhere its core
// module); calls made before it is ready wait in a short queue. The analytics opt-out drops every
// call and keeps the library from loading at all.
import type { CanvasMaskRegion, PostHog, PostHogConfig } from "posthog-js";
import { WEB_APP_HOST } from "../foundation/boot/routes";
import { type AcquisitionRecord, productAcquisitionProperties } from "./acquisition";
import { isOptedOut } from "./optOut";
import type { Metadata } from "./scrub";

export const PRODUCT_QUEUE_MAX = 40;
export const ACQUISITION_CAPTURED_SESSION_KEY = "zuvo:acquisition-captured-session";
export const MASK_CLASS = "ph-mask";
export const MASK_TEXT_SELECTOR = "*, .ph-mask, [data-ph-mask]";
export const BLOCK_SELECTOR =
  ".ph-no-capture, .ph-mask canvas, .ph-mask svg, [data-ph-mask] canvas, [data-ph-mask] svg";

export const GEOIP_FIELDS = [
  "$geoip_city_name",
  "$geoip_city_confidence",
  "$geoip_continent_code",
  "$geoip_continent_name",
  "$geoip_country_code",
  "$geoip_country_name",
  "$geoip_country_confidence",
  "$geoip_latitude",
  "$geoip_longitude",
  "$geoip_postal_code",
  "$geoip_subdivision_1_code",
  "$geoip_subdivision_1_name",
  "$geoip_subdivision_2_code",
  "$geoip_subdivision_2_name",
  "$geoip_time_zone",
  "$ip",
  "$latitude",
  "$longitude",
] as const;

/** Spread on any element that shows personal or financial data: its content is hidden in recordings. */
export function analyticsMaskProps(extraClass?: string): { className: string; "data-ph-mask": "" } {
  return { className: extraClass ? `${MASK_CLASS} ${extraClass}` : MASK_CLASS, "data-ph-mask": "" };
}

/** One region over a canvas inside a masked element; none for a canvas of size 0 or outside one. */
export function canvasMaskRegions(canvas: HTMLCanvasElement): CanvasMaskRegion[] {
  if (!canvas.closest(".ph-mask, [data-ph-mask]")) return [];
  const { clientWidth: width, clientHeight: height } = canvas;
  return width > 0 && height > 0 ? [{ x: 0, y: 0, width, height }] : [];
}

type ProductClient = Pick<
  PostHog,
  | "capture"
  | "identify"
  | "setPersonProperties"
  | "register"
  | "register_once"
  | "reset"
  | "opt_in_capturing"
  | "opt_out_capturing"
>;

/** Makes the started library from its key and configuration. */
export type ProductLoader = () => Promise<(key: string, config: Partial<PostHogConfig>) => ProductClient>;

export interface ProductAnalyticsDeps {
  load: ProductLoader;
  key: string;
  apiHost: string;
  uiHost: string;
  isNativeShell: boolean;
  isPlayStore: boolean;
  /** An isolated test build reports nothing. */
  isolated: boolean;
  storage: () => Pick<Storage, "getItem"> | null;
  sessionStorage: () => Pick<Storage, "getItem" | "setItem"> | null;
  hasWindow: () => boolean;
  hostName: () => string;
  platform: string;
  deviceProperties: () => Metadata;
  acquisition: () => AcquisitionRecord | null;
  /** Publishes the started instance (as the window global `posthog`). */
  publish: (client: ProductClient) => void;
}

type Call = (client: ProductClient) => void;

export interface ProductAnalytics {
  initProductAnalytics(): Promise<void>;
  captureProductEvent(event: string, props?: Metadata, setOnce?: Metadata): void;
  identifyProductUser(userId: string, props?: Metadata): void;
  setProductPersonProperties(props: Metadata): void;
  registerProductProperty(key: string, value: unknown): void;
  resetProductAnalytics(): void;
  setProductCaptureEnabled(enabled: boolean): void;
}

function withoutGeoIp<T extends { properties?: Record<string, unknown> }>(event: T | null): T | null {
  if (!event?.properties) return event;
  const properties = { ...event.properties };
  for (const field of GEOIP_FIELDS) delete properties[field];
  return { ...event, properties: { ...properties, $geoip_disable: true } };
}

const isProductHost = (host: string) => {
  const lower = host.toLowerCase();
  return lower === WEB_APP_HOST || lower.endsWith(`.${WEB_APP_HOST}`);
};

/** What the library's configuration is made from. */
export type ProductConfigDeps = Pick<
  ProductAnalyticsDeps,
  "apiHost" | "uiHost" | "isNativeShell" | "isPlayStore" | "hostName"
>;

export function productConfig(deps: ProductConfigDeps, optedOut: boolean): Partial<PostHogConfig> {
  return {
    api_host: `https://${deps.apiHost}`,
    ui_host: `https://${deps.uiHost}`,
    person_profiles: "identified_only",
    capture_pageview: !optedOut,
    persistence: "localStorage+cookie",
    disable_compression: true,
    opt_out_useragent_filter: true,
    mask_all_text: true,
    mask_all_element_attributes: true,
    session_recording: {
      maskAllInputs: true,
      maskTextSelector: MASK_TEXT_SELECTOR,
      blockSelector: BLOCK_SELECTOR,
      recordHeaders: false,
      recordBody: false,
      canvasCapture: { maskRegionsFn: canvasMaskRegions },
    },
    disable_external_dependency_loading: deps.isNativeShell,
    cross_subdomain_cookie: isProductHost(deps.hostName()),
    ...(deps.isPlayStore ? { before_send: withoutGeoIp } : {}),
    ...(optedOut
      ? {
          opt_out_capturing_by_default: true,
          capture_pageleave: false,
          autocapture: false,
          disable_session_recording: true,
        }
      : {}),
  };
}

export function createProductAnalytics(deps: ProductAnalyticsDeps): ProductAnalytics {
  let state: "idle" | "starting" | "ready" = "idle";
  let client: ProductClient | null = null;
  const queue: Call[] = [];

  const optedOut = (): boolean => isOptedOut(deps.storage);

  function run(call: Call): void {
    if (optedOut()) return;
    if (state === "ready" && client) {
      try {
        call(client);
      } catch {
        // Analytics never break a user action.
      }
      return;
    }
    if (queue.length < PRODUCT_QUEUE_MAX) queue.push(call);
  }

  function registerAcquisition(started: ProductClient, superProps: Metadata): void {
    const record = deps.acquisition();
    if (!record) return;
    const props = productAcquisitionProperties(record);
    started.register(props.super);
    started.register_once(props.once);
    started.setPersonProperties(props.set, props.setOnce);
    const session = deps.sessionStorage();
    if (session?.getItem(ACQUISITION_CAPTURED_SESSION_KEY) === "1") return;
    session?.setItem(ACQUISITION_CAPTURED_SESSION_KEY, "1");
    started.capture("acquisition_landing", { ...props.once, ...superProps, ...props.super });
  }

  async function initProductAnalytics(): Promise<void> {
    if (deps.isolated || state !== "idle" || !deps.hasWindow() || !deps.key || optedOut()) return;
    state = "starting";
    try {
      const make = await deps.load();
      const started = make(deps.key, productConfig(deps, optedOut()));
      deps.publish(started);
      const platform = deps.platform;
      const superProps: Metadata = {
        app: "zuvo",
        surface: platform,
        platform,
        zuvo_platform: platform,
        ...(deps.isPlayStore ? { $geoip_disable: true } : {}),
      };
      started.register(superProps);
      started.register(deps.deviceProperties());
      if (!optedOut()) registerAcquisition(started, superProps);
      if (optedOut()) started.opt_out_capturing();
      client = started;
      state = "ready";
      for (const call of queue.splice(0)) {
        try {
          call(started);
        } catch {
          // One queued call failing does not stop the rest.
        }
      }
    } catch {
      // Left not started: switching capture on again tries once more.
      state = "idle";
      client = null;
    }
  }

  return {
    initProductAnalytics,
    captureProductEvent: (event, props = {}, setOnce) =>
      run((c) => c.capture(event, props, setOnce ? { $set_once: setOnce } : undefined)),
    identifyProductUser: (userId, props = {}) => run((c) => c.identify(userId, props)),
    setProductPersonProperties: (props) => run((c) => c.setPersonProperties(props)),
    registerProductProperty: (key, value) => run((c) => c.register({ [key]: value })),
    resetProductAnalytics: () => run((c) => c.reset()),
    setProductCaptureEnabled(enabled) {
      try {
        if (!enabled) {
          client?.opt_out_capturing();
          return;
        }
        if (state === "idle") {
          void initProductAnalytics().then(() => client?.opt_in_capturing());
          return;
        }
        client?.opt_in_capturing();
      } catch {
        // Analytics never break a user action.
      }
    },
  };
}
