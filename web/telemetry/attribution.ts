// The service side of attribution: the sign-up report (once per user per device), the claim of a
// desktop installation with the download page's token and a coarse fingerprint, and the cloud
// analytics' installation id. Every failure is swallowed; none of it blocks a sign-in. The token
// is never logged.
import type { FetchFn } from "../session/api/transport";
import {
  type AcquisitionEnv,
  type AcquisitionRecord,
  ATTRIBUTION_SUMMARY_KEY,
  isAnalyticsAllowed,
  SIGNUP_SENT_KEY,
  signupAttribution,
} from "./acquisition";

export const SIGNUP_PATH = "/attribution/signup";
export const CLAIM_PATH = "/attribution/claim";
export const INSTANCE_ID_PATH = "/analytics/firebase-instance-id";
export const ATTRIBUTION_CLAIMED_KEY = "zuvo:attribution-claimed-v1";
export const SIGNUP_TIMEOUT_MS = 10_000;

export interface AttributionHttp {
  transport: () => Promise<FetchFn>;
  baseUrl: string;
}

async function postJson(
  http: AttributionHttp,
  path: string,
  body: unknown,
  token: string,
  signal?: AbortSignal,
): Promise<Response> {
  const fetchFn = await http.transport();
  return fetchFn(`${http.baseUrl}${path}`, {
    method: "POST",
    headers: { "Content-Type": "application/json", Authorization: `Bearer ${token}` },
    body: JSON.stringify(body),
    ...(signal ? { signal } : {}),
  });
}

export interface SignupReportDeps extends AttributionHttp {
  env: AcquisitionEnv;
  readAcquisition: () => AcquisitionRecord | null;
}

/** The sign-up report, handed each saved session; each user is handled once per page load. */
export function createSignupReporter(deps: SignupReportDeps) {
  const handled = new Set<string>();
  return async function reportSignup(
    user: { id: string; role?: string },
    accessToken: string,
  ): Promise<void> {
    if (user.role === "GUEST" || handled.has(user.id)) return;
    handled.add(user.id);
    try {
      if (!isAnalyticsAllowed(deps.env)) return;
      const storage = deps.env.storage();
      if (storage?.getItem(SIGNUP_SENT_KEY) === user.id) return;
      const body = signupAttribution(deps.readAcquisition(), deps.env);
      if (!body) return;
      const response = await postJson(
        deps,
        SIGNUP_PATH,
        body,
        accessToken,
        AbortSignal.timeout(SIGNUP_TIMEOUT_MS),
      );
      if (response.ok) storage?.setItem(SIGNUP_SENT_KEY, user.id);
    } catch {
      // The next page load tries again.
    }
  };
}

export type ClaimPlatform = "macos" | "windows" | "ios" | "linux" | "android" | "web";

export interface AttributionClaimerDeps extends AttributionHttp {
  env: AcquisitionEnv;
  platform: () => ClaimPlatform;
  accessToken: () => string | null;
  takeToken: () => string | null;
  /** The framework's app version; "0.0.0" when it cannot say. */
  appVersion: () => Promise<string>;
  locale: () => string;
  timezone: () => string;
  screen: () => string;
  distribution: string;
  /** The cloud analytics' installation id, or null. */
  appInstanceId: () => Promise<string | null>;
  now?: () => number;
}

export interface AttributionClaimer {
  claimAttribution(): Promise<void>;
  registerFirebaseInstanceId(): Promise<void>;
}

export function createAttributionClaimer(deps: AttributionClaimerDeps): AttributionClaimer {
  const now = deps.now ?? (() => Date.now());
  let inFlight = false;
  let instanceIdRegistered = false;

  return {
    async claimAttribution() {
      if (inFlight) return;
      const storage = deps.env.storage();
      try {
        if (storage?.getItem(ATTRIBUTION_CLAIMED_KEY) || !isAnalyticsAllowed(deps.env)) return;
        const platform = deps.platform();
        if (platform !== "macos" && platform !== "windows") {
          // Only desktop installations from the download page have something to claim.
          storage?.setItem(ATTRIBUTION_CLAIMED_KEY, String(now()));
          return;
        }
        inFlight = true;
        const accessToken = deps.accessToken();
        if (!accessToken) return;
        const token = deps.takeToken();
        const appVersion = await deps.appVersion().catch(() => "0.0.0");
        const body = {
          ...(token ? { token } : {}),
          fingerprint: {
            os: platform,
            locale: deps.locale(),
            timezone: deps.timezone(),
            screen: deps.screen(),
            appVersion,
            distribution: deps.distribution,
          },
        };
        const response = await postJson(deps, CLAIM_PATH, body, accessToken);
        if (!response.ok) return;
        const text = await response.text();
        try {
          JSON.parse(text);
          storage?.setItem(ATTRIBUTION_SUMMARY_KEY, text);
        } catch {
          // An answer that does not parse is not kept; the claim still counts.
        }
        storage?.setItem(ATTRIBUTION_CLAIMED_KEY, String(now()));
      } catch {
        // Left open for the next sign-in.
      } finally {
        inFlight = false;
      }
    },

    async registerFirebaseInstanceId() {
      if (instanceIdRegistered) return;
      const platform = deps.platform();
      if (platform !== "macos" && platform !== "windows" && platform !== "ios") return;
      if (!isAnalyticsAllowed(deps.env)) return;
      try {
        const appInstanceId = await deps.appInstanceId();
        const accessToken = deps.accessToken();
        if (!appInstanceId || !accessToken) return;
        await postJson(deps, INSTANCE_ID_PATH, { appInstanceId, platform }, accessToken);
        instanceIdRegistered = true;
      } catch {
        // Tried again at the next sign-in.
      }
    },
  };
}
