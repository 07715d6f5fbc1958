// The tracker's limits, storage keys and word lists.

export const ANALYTICS_BUFFER_MAX = 400;
export const ANALYTICS_BATCH_SIZE = 50;
export const ANALYTICS_META_MAX_CHARS = 2 * 1_024;
export const ANALYTICS_FLUSH_DELAY_MS = 10_000;
/** How long an idle callback may wait before it runs anyway. */
export const ANALYTICS_IDLE_TIMEOUT_MS = 2_000;

export const ANALYTICS_EVENT_PATH = "/analytics/event";
export const ANALYTICS_OPT_OUT_PATH = "/analytics/opt-out";

/** "true" means the user switched analytics off; shared with product and cloud analytics. */
export const ANALYTICS_OPT_OUT_KEY = "zuvo:analytics-opt-out";
/** The device's id, shared by every account on it. */
export const DEVICE_ID_KEY = "zuvo.deviceId";

export const BUFFER_OVERFLOW_EVENT = "analytics_buffer_overflow";

export type AnalyticsTier = "A" | "B" | "C";

/** Keys whose values are personal or financial, compared lower-cased. */
export const PII_KEYS: ReadonlySet<string> = new Set([
  "symbol",
  "symbols",
  "ticker",
  "pair",
  "query",
  "content",
  "message",
  "note",
  "brokername",
  "nav",
  "navusd",
  "portfoliovalue",
  "pnl",
  "costbasis",
  "cashbalance",
  "price",
  "amount",
  "allocations",
  "positions",
  "holdings",
  "label",
  "text",
  "to",
  "recipient",
  "email",
  "subject",
]);

/** Enumeration words that look like tickers but are kept. */
export const KEPT_WORDS: ReadonlySet<string> = new Set([
  "STOCK",
  "CRYPTO",
  "FOREX",
  "COMMODITY",
  "ETF",
  "BOND",
  "INDEX",
  "OPTION",
  "FUTURE",
  "FUND",
  "REIT",
  "CASH",
  "OTHER",
  "GUEST",
  "ADMIN",
]);

/** The events that the cloud analytics also receives. */
export const SIDE_CHANNEL_EVENTS: ReadonlySet<string> = new Set([
  "app_open",
  "first_chat",
  "guest_created",
  "registration_completed",
  "auth_succeeded",
  "welcome_primary_clicked",
  "onboarding_started",
  "onboarding_step_viewed",
  "onboarding_step_completed",
  "onboarding_skipped",
  "onboarding_completed",
]);
