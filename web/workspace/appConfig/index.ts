// The page's remote app configuration: its store, the update action of its notices, and the host
// the application root mounts last among its overlays.
export { AppConfigNoticeHost } from "./AppConfigNoticeHost";
export { pageUpdateAction, STORE_PRODUCT_URL, useAppConfigStore } from "./pageStore";
export { type AppConfigStore, createAppConfigStore, DISMISSED_ANNOUNCEMENTS_KEY } from "./store";
export type { Announcement, AppConfig, AppConfigQuery, ForceUpdateNotice } from "./types";
