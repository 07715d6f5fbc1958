// Where users came from: the campaign parameters of the address the page was opened with (first
// and last touch, in local storage and a 90-day cookie), the properties the analytics services get
// from them, and the one sign-up report per user per device. Nothing here runs while the user has
// opted out of analytics, and no failure reaches the caller.
import { WEB_APP_HOST } from "../foundation/boot/routes";
import { isOptedOut } from "./optOut";
import type { Metadata } from "./scrub";

export const ACQUISITION_PARAMS = [
  "utm_source",
  "utm_medium",
  "utm_campaign",
  "utm_content",
  "utm_term",
  "twclid",
  "gclid",
] as const;
export type AcquisitionParam = (typeof ACQUISITION_PARAMS)[number];
export type ParamRecord = Partial<Record<AcquisitionParam, string>>;

export interface AcquisitionRecord {
  first: ParamRecord;
  last: ParamRecord;
}

export const ACQUISITION_KEY = "zuvo:acquisition-v1";
export const ACQUISITION_COOKIE = "zuvo_acq";
export const CLICK_ID_COOKIE = "_zuvo_gclid";
export const SIGNUP_SENT_KEY = "zuvo:signup-acquisition-sent-v1";
export const ATTRIBUTION_SUMMARY_KEY = "zuvo:attribution-summary-v1";
export const ACQUISITION_COOKIE_MAX_AGE_S = 3_600 * 24 * 90;
const VALUE_MAX = 100;

/** The parts of the page this module reads and writes; tests hand in their own. */
export interface AcquisitionEnv {
  storage(): Pick<Storage, "getItem" | "setItem" | "removeItem"> | null;
  readCookies(): string;
  writeCookie(cookie: string): void;
  search(): string;
  hostName(): string;
  protocol(): string;
}

export const pageAcquisitionEnv: AcquisitionEnv = {
  storage: () => (typeof window === "undefined" ? null : window.localStorage),
  readCookies: () => (typeof document === "undefined" ? "" : document.cookie),
  writeCookie: (cookie) => {
    // biome-ignore lint/suspicious/noDocumentCookie: WebKitGTK has no Cookie Store API; this cookie must be written at once.
    if (typeof document !== "undefined") document.cookie = cookie;
  },
  search: () => (typeof window === "undefined" ? "" : window.location.search),
  hostName: () => (typeof window === "undefined" ? "" : window.location.hostname),
  protocol: () => (typeof window === "undefined" ? "" : window.location.protocol),
};

function quietly<T>(work: () => T, fallback: T): T {
  try {
    return work();
  } catch {
    return fallback;
  }
}

/** Trimmed, only A–Z a–z 0–9 . _ ~ : + -, at most 100 characters; empty counts as absent. */
export function cleanAcquisitionValue(value: unknown): string | undefined {
  if (typeof value !== "string") return undefined;
  const cleaned = value
    .trim()
    .replace(/[^A-Za-z0-9._~:+-]/g, "")
    .slice(0, VALUE_MAX);
  return cleaned === "" ? undefined : cleaned;
}

export function hasTouch(record: ParamRecord | undefined): boolean {
  return record !== undefined && ACQUISITION_PARAMS.some((name) => record[name] !== undefined);
}

function cleanRecord(raw: unknown): ParamRecord {
  const out: ParamRecord = {};
  if (typeof raw !== "object" || raw === null) return out;
  for (const name of ACQUISITION_PARAMS) {
    const value = cleanAcquisitionValue((raw as Record<string, unknown>)[name]);
    if (value !== undefined) out[name] = value;
  }
  return out;
}

export function isAnalyticsAllowed(env: AcquisitionEnv = pageAcquisitionEnv): boolean {
  return !isOptedOut(env.storage);
}

function cookieValue(env: AcquisitionEnv, name: string): string | null {
  const cookies = quietly(() => env.readCookies(), "");
  for (const part of cookies.split(";")) {
    const at = part.indexOf("=");
    if (at > 0 && part.slice(0, at).trim() === name) return part.slice(at + 1).trim();
  }
  return null;
}

const decoded = (text: string): string => quietly(() => decodeURIComponent(text), text);

/** The stored form, also read when percent-encoded; null when absent, broken or without touch. */
function parseStored(text: string | null | undefined): AcquisitionRecord | null {
  if (!text) return null;
  for (const candidate of [text, decoded(text)]) {
    const parsed = quietly<unknown>(() => JSON.parse(candidate), null);
    if (typeof parsed !== "object" || parsed === null) continue;
    const { first, last } = parsed as { first?: unknown; last?: unknown };
    const record = { first: cleanRecord(first), last: cleanRecord(last) };
    return hasTouch(record.first) || hasTouch(record.last) ? record : null;
  }
  return null;
}

const storedForm = (record: AcquisitionRecord): string => JSON.stringify({ v: 1, ...record });

function cookieDomain(hostName: string): string | null {
  const host = hostName.toLowerCase();
  return host === WEB_APP_HOST || host.endsWith(`.${WEB_APP_HOST}`) ? `.${WEB_APP_HOST}` : null;
}

function writeRecord(env: AcquisitionEnv, record: AcquisitionRecord): void {
  const form = storedForm(record);
  quietly(() => env.storage()?.setItem(ACQUISITION_KEY, form), undefined);
  quietly(() => {
    const parts = [
      `${ACQUISITION_COOKIE}=${encodeURIComponent(form)}`,
      "Path=/",
      `Max-Age=${ACQUISITION_COOKIE_MAX_AGE_S}`,
      "SameSite=Lax",
    ];
    if (env.protocol() === "https:") parts.push("Secure");
    const domain = cookieDomain(env.hostName());
    if (domain) parts.push(`Domain=${domain}`);
    env.writeCookie(parts.join("; "));
  }, undefined);
}

/** The stored record, merged from local storage and the cookie. */
export function readAcquisition(env: AcquisitionEnv = pageAcquisitionEnv): AcquisitionRecord | null {
  const local = parseStored(quietly(() => env.storage()?.getItem(ACQUISITION_KEY), null));
  const cookieText = cookieValue(env, ACQUISITION_COOKIE);
  const cookie = parseStored(cookieText === null ? null : decoded(cookieText));
  if (!local || !cookie) return local ?? cookie;
  return {
    first: hasTouch(local.first) ? local.first : cookie.first,
    last: { ...(hasTouch(cookie.last) ? cookie.last : {}), ...(hasTouch(local.last) ? local.last : {}) },
  };
}

/** Keeps the campaign parameters the page was opened with; null when there are none at all. */
export function captureAcquisition(env: AcquisitionEnv = pageAcquisitionEnv): AcquisitionRecord | null {
  if (!isAnalyticsAllowed(env) || typeof window === "undefined") return null;
  const query = new URLSearchParams(quietly(() => env.search(), ""));
  const fresh: ParamRecord = {};
  for (const name of ACQUISITION_PARAMS) {
    const value = cleanAcquisitionValue(query.get(name) ?? undefined);
    if (value !== undefined) fresh[name] = value;
  }
  const freshTouch = hasTouch(fresh);
  const localAbsent = quietly(() => env.storage()?.getItem(ACQUISITION_KEY) == null, true);
  const stored = readAcquisition(env);
  let record: AcquisitionRecord | null = stored;
  if (freshTouch) {
    record =
      !stored || !hasTouch(stored.first)
        ? { first: fresh, last: fresh }
        : { first: stored.first, last: { ...stored.last, ...fresh } };
  }
  if (!record || (!hasTouch(record.first) && !hasTouch(record.last))) return null;
  if (freshTouch || localAbsent) writeRecord(env, record);
  return record;
}

export function sourceOf(record: ParamRecord): string | undefined {
  if (record.utm_source) return record.utm_source;
  if (record.twclid) return "x";
  if (record.gclid) return "google_ads";
  return undefined;
}

const firstTouch = (record: AcquisitionRecord): ParamRecord =>
  hasTouch(record.first) ? record.first : record.last;

interface ClickIds {
  gclid?: string;
  gbraid?: string;
  wbraid?: string;
}

/** The advertising click ids the product's web pages left: JSON, a query-style text, or a bare gclid. */
export function readClickIds(env: AcquisitionEnv = pageAcquisitionEnv): ClickIds {
  const raw = cookieValue(env, CLICK_ID_COOKIE);
  if (!raw) return {};
  const text = decoded(raw);
  const pick = (get: (key: string) => unknown): ClickIds => {
    const out: ClickIds = {};
    for (const key of ["gclid", "gbraid", "wbraid"] as const) {
      const value = cleanAcquisitionValue(get(key));
      if (value !== undefined) out[key] = value;
    }
    return out;
  };
  const json = quietly<unknown>(() => JSON.parse(text), null);
  if (typeof json === "object" && json !== null) return pick((key) => (json as Record<string, unknown>)[key]);
  if (text.includes("=")) {
    const query = new URLSearchParams(text);
    return pick((key) => query.get(key) ?? undefined);
  }
  return pick((key) => (key === "gclid" ? text : undefined));
}

const BODY_NAMES: Record<AcquisitionParam, string> = {
  utm_source: "utmSource",
  utm_medium: "utmMedium",
  utm_campaign: "utmCampaign",
  utm_content: "utmContent",
  utm_term: "utmTerm",
  twclid: "twclid",
  gclid: "gclid",
};

/** The body of the sign-up report, or null when no source is known. */
export function signupAttribution(
  record: AcquisitionRecord | null,
  env: AcquisitionEnv = pageAcquisitionEnv,
): Record<string, string> | null {
  const touch = record ? firstTouch(record) : {};
  const clickIds = readClickIds(env);
  const hasClickId =
    clickIds.gclid !== undefined || clickIds.gbraid !== undefined || clickIds.wbraid !== undefined;
  const source = sourceOf(touch) ?? (hasClickId ? "google_ads" : undefined);
  if (!source) return null;
  const body: Record<string, string> = { acquisitionSource: source };
  for (const name of ACQUISITION_PARAMS) {
    const value = touch[name];
    if (value !== undefined) body[BODY_NAMES[name]] = value;
  }
  return { ...body, ...clickIds };
}

/** The first-touch properties of "registration_completed" and the person properties set once. */
export function registrationProperties(
  record: AcquisitionRecord | null,
): { properties: Metadata; setOnce: Metadata } | null {
  if (!record) return null;
  const touch = firstTouch(record);
  const source = sourceOf(touch);
  if (!source) return null;
  const properties: Metadata = { acquisition_source: source };
  const setOnce: Metadata = { initial_acquisition_source: source };
  for (const name of ACQUISITION_PARAMS) {
    const value = touch[name];
    if (value === undefined) continue;
    properties[name] = value;
    setOnce[`initial_${name}`] = value;
  }
  return { properties, setOnce };
}

export interface ProductAcquisition {
  super: Metadata;
  once: Metadata;
  set: Metadata;
  setOnce: Metadata;
}

/** Current touch as super and person properties, the first touch as "initial_" ones set once. */
export function productAcquisitionProperties(record: AcquisitionRecord): ProductAcquisition {
  const current = hasTouch(record.last) ? record.last : record.first;
  const initial = hasTouch(record.first) ? record.first : current;
  const initialProps: Metadata = {};
  for (const name of ACQUISITION_PARAMS) {
    const value = initial[name];
    if (value !== undefined) initialProps[`initial_${name}`] = value;
  }
  return { super: { ...current }, once: initialProps, set: { ...current }, setOnce: { ...initialProps } };
}

export interface AttributionSummary {
  gclid?: string;
  msclkid?: string;
  acquisitionSource?: string;
  acquisitionCampaign?: string;
  acquisitionMedium?: string;
}

export function readAttributionSummary(env: AcquisitionEnv = pageAcquisitionEnv): AttributionSummary | null {
  const text = quietly(() => env.storage()?.getItem(ATTRIBUTION_SUMMARY_KEY), null);
  const parsed = quietly<unknown>(() => (text ? JSON.parse(text) : null), null);
  return typeof parsed === "object" && parsed !== null && !Array.isArray(parsed)
    ? (parsed as AttributionSummary)
    : null;
}

/** The summary's fields that every "onboarding_" usage event carries. */
export function onboardingFields(env: AcquisitionEnv = pageAcquisitionEnv): Metadata {
  const summary = readAttributionSummary(env);
  if (!summary) return {};
  const fields: Metadata = {};
  const pairs: [string, unknown][] = [
    ["gclid", summary.gclid],
    ["msclkid", summary.msclkid],
    ["utm_source", summary.acquisitionSource],
    ["utm_campaign", summary.acquisitionCampaign],
    ["utm_medium", summary.acquisitionMedium],
  ];
  for (const [name, value] of pairs) if (typeof value === "string") fields[name] = value;
  return fields;
}
