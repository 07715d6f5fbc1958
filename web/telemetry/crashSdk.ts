// The crash-reporting SDK itself, in a chunk of its own that the page fetches once the boot screen
// has painted: evaluating and starting it took a fifth of the time to the first paint.
import * as Sentry from "@sentry/browser";
import type { CrashSdk } from "./crash";

/** The SDK calls crash reporting makes, named one by one so the bundle keeps no unused integration. */
export const sentrySdk: CrashSdk = {
  init: (options) => Sentry.init({ ...options, integrations: [Sentry.browserTracingIntegration()] }),
  setUser: Sentry.setUser,
  withScope: Sentry.withScope,
  captureException: Sentry.captureException,
  addBreadcrumb: Sentry.addBreadcrumb,
};
