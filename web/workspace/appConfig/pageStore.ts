// The page's app configuration store and the update action of its notices, wired to the page's
// transport, storage, updater and opener.
import { IS_MS_STORE_BUILD } from "../../foundation/platform";
import { API_BASE_URL } from "../../session/api/config";
import { defaultTransport } from "../../session/api/transport";
import { MAKER_SITE_URL } from "../../session/auth/fields";
import { useUpdaterStore } from "../../settings/updater";
import { openUrl } from "../../shell/opener";
import { createAppConfigStore } from "./store";
import { runUpdateAction, type UpdateActionResult } from "./updateAction";

/** The store's product page; the page is opened in the browser like any other link. */
export const STORE_PRODUCT_URL = "https://apps.microsoft.com/detail/zuvo-terminal";

/** The remote app configuration of the page. */
export const useAppConfigStore = createAppConfigStore({
  baseUrl: API_BASE_URL,
  // The page's one transport: the native HTTP commands inside the shell, else the page's fetch.
  transport: () => defaultTransport.resolve(),
  storage: () => (typeof window === "undefined" ? null : window.localStorage),
});

/** The update button of a full-window notice, against the page's updater and opener. */
export function pageUpdateAction(ctaUrl: string | undefined): Promise<UpdateActionResult> {
  return runUpdateAction(
    {
      isStoreBuild: IS_MS_STORE_BUILD,
      storeUrl: STORE_PRODUCT_URL,
      siteUrl: MAKER_SITE_URL,
      updater: {
        status: () => useUpdaterStore.getState().status,
        checkForUpdates: () => useUpdaterStore.getState().checkForUpdates(),
        downloadAndInstall: () => useUpdaterStore.getState().downloadAndInstall(),
      },
      openUrl,
    },
    ctaUrl,
  );
}
