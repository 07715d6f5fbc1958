// The service's brokerage and partner-offer endpoints. A 404 of the status, accounts or holdings
// means nothing is linked; the feature check and the logo list fail quietly.
import type {
  BrokerageAccount,
  BrokerageHoldings,
  BrokerageLogo,
  BrokerageStatus,
  PartnerOffer,
} from "./types";
import { EMPTY_HOLDINGS } from "./types";

export const FEATURE_TIMEOUT_MS = 8_000;

/** The part of the API client these calls use. */
export interface BrokerageHttp {
  get<T>(path: string, options?: { signal?: AbortSignal }): Promise<T>;
  post<T>(path: string, body?: unknown): Promise<T>;
  delete<T>(path: string, options?: { body?: unknown }): Promise<T | undefined>;
}

export interface BrokerageApi {
  getFeatureEnabled(): Promise<boolean>;
  getStatus(): Promise<BrokerageStatus>;
  register(): Promise<void>;
  getConnectUrl(options: { broker?: string; reconnect?: boolean }): Promise<{ redirectURI: string }>;
  listAccounts(): Promise<{ accounts: BrokerageAccount[] }>;
  getBrokerages(): Promise<{ brokerages: BrokerageLogo[] }>;
  getHoldings(): Promise<BrokerageHoldings>;
  sync(): Promise<void>;
  disconnect(connectionId: string): Promise<void>;
}

export interface AffiliatePartnersApi {
  getPartners(geo?: string): Promise<PartnerOffer[]>;
  recordClick(slug: string, geo?: string): Promise<{ url: string }>;
}

const isNotFound = (error: unknown): boolean =>
  typeof error === "object" && error !== null && (error as { status?: unknown }).status === 404;

async function orWhenNotFound<T>(request: Promise<T>, fallback: T): Promise<T> {
  try {
    return await request;
  } catch (error) {
    if (isNotFound(error)) return fallback;
    throw error;
  }
}

const list = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

export function createBrokerageApi(
  http: BrokerageHttp,
  platform: "desktop" | "web",
  timers: { setTimeout: typeof setTimeout; clearTimeout: typeof clearTimeout } = globalThis,
): BrokerageApi {
  return {
    async getFeatureEnabled() {
      const controller = new AbortController();
      let timer: ReturnType<typeof setTimeout> | undefined;
      // The abort alone may not settle every transport, so the wait ends with it either way.
      const late = new Promise<false>((resolve) => {
        timer = timers.setTimeout(() => {
          controller.abort();
          resolve(false);
        }, FEATURE_TIMEOUT_MS);
      });
      const asked = http
        .get<{ enabled?: unknown }>("/brokerage/feature", { signal: controller.signal })
        .then((answer) => answer?.enabled === true)
        .catch(() => false);
      try {
        return await Promise.race([asked, late]);
      } finally {
        timers.clearTimeout(timer);
      }
    },
    getStatus: () => orWhenNotFound(http.get<BrokerageStatus>("/brokerage/status"), { connected: false }),
    async register() {
      await http.post("/brokerage/register", {});
    },
    getConnectUrl: ({ broker, reconnect }) =>
      http.post("/brokerage/connect-url", {
        platform,
        ...(broker ? { broker } : {}),
        ...(reconnect !== undefined ? { reconnect } : {}),
      }),
    async listAccounts() {
      const answer = await orWhenNotFound(http.get<{ accounts?: unknown }>("/brokerage/accounts"), {
        accounts: [],
      });
      return { accounts: list<BrokerageAccount>(answer?.accounts) };
    },
    async getBrokerages() {
      try {
        const answer = await http.get<{ brokerages?: unknown }>("/brokerage/brokerages");
        return { brokerages: list<BrokerageLogo>(answer?.brokerages) };
      } catch {
        return { brokerages: [] };
      }
    },
    getHoldings: () => orWhenNotFound(http.get<BrokerageHoldings>("/brokerage/holdings"), EMPTY_HOLDINGS),
    async sync() {
      await http.post("/brokerage/sync", {});
    },
    async disconnect(connectionId) {
      await http.delete(`/brokerage/connections/${encodeURIComponent(connectionId)}`, { body: {} });
    },
  };
}

export function createAffiliatePartnersApi(http: BrokerageHttp): AffiliatePartnersApi {
  return {
    async getPartners(geo) {
      const answer = await http.get<unknown>(
        geo ? `/affiliate/partners?geo=${encodeURIComponent(geo)}` : "/affiliate/partners",
      );
      const partners = Array.isArray(answer) ? answer : (answer as { partners?: unknown })?.partners;
      return list<PartnerOffer>(partners);
    },
    recordClick: (slug, geo) =>
      http.post("/affiliate/click", { slug, surface: "desktop", ...(geo ? { geo } : {}) }),
  };
}
