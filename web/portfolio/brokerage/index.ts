// The brokerage link of the page: its store, the service calls and the opener it hands addresses to.
import { onAppEvent } from "../../foundation/events";
import { type TranslationKey, translate } from "../../foundation/i18n";
import { IS_WEB_BUILD } from "../../foundation/platform";
import { apiClient } from "../../session/api";
import { addSessionLoad, addUserChangeReset } from "../../session/authStore";
import { openUrl } from "../../shell/opener";
import { analytics } from "../../telemetry";
import { createAffiliatePartnersApi, createBrokerageApi } from "./api";
import { type BrokerageText, createBrokerageStore, httpsOnly } from "./store";

export const brokerageApi = createBrokerageApi(apiClient, IS_WEB_BUILD ? "web" : "desktop");
export const affiliatePartnersApi = createAffiliatePartnersApi(apiClient);

const TEXTS: Record<BrokerageText, TranslationKey> = {
  statusFailed: "brokerage.error.status",
  holdingsFailed: "brokerage.error.holdings",
  disconnectFailed: "brokerage.error.disconnect",
  syncFailed: "brokerage.error.sync",
  connectFailed: "brokerage.error.connect",
  outcomeFailed: "brokerage.error.outcome",
  outcomeFailedCode: "brokerage.error.outcomeCode",
};

/** Opens an https address in the system browser (a new window as the fallback); failures are quiet. */
export async function openExternal(url: string): Promise<void> {
  const target = httpsOnly(url);
  if (target === null) return;
  try {
    await openUrl(target);
  } catch {
    // Nothing to tell the user: the address simply did not open.
  }
}

const brokerage = createBrokerageStore({
  api: brokerageApi,
  isWebBuild: IS_WEB_BUILD,
  navigate: (url) => window.location.assign(url),
  openExternal,
  emit: (action, meta) => analytics.emit("portfolio", action, meta as Parameters<typeof analytics.emit>[2]),
  text: (key, params) => translate(TEXTS[key], params),
  window: typeof window === "undefined" ? null : window,
  onLogout: (handler) => onAppEvent("zuvo:auth-logout", handler),
});

/** The brokerage store of the page. */
export const useBrokerageStore = brokerage.useBrokerageStore;

// Every sign-in asks again whether the link is offered; another user starts from nothing.
addSessionLoad(() => void useBrokerageStore.getState().checkFeature());
addUserChangeReset(() => useBrokerageStore.getState().reset());

export * from "./catalog";
export { CALLBACK_EVENT, JUST_CONNECTED_KEY, selectBusy, selectConnected } from "./store";
export type * from "./types";
