// The entry module: its last statement boots the page.
import "./styles.css";
import { lazy, StrictMode, Suspense } from "react";
import { createRoot } from "react-dom/client";
import { captureLaunchAlert } from "./alerts/push/launchAlert";
import {
  appRouteFromPath,
  type BootView,
  bootViewFor,
  installRejectionLogger,
  installViewportLock,
  installVisualViewportTracking,
  loadWithReloadOnce,
  migrateLegacyStorageKeys,
  runBootStep,
} from "./foundation/boot";
import { ConnectivityBanner } from "./foundation/connectivity";
import { ErrorBoundary } from "./foundation/errors";
import { flushWhenLeaving, pendingSaves } from "./foundation/lifecycle";
import { IS_NATIVE_SHELL, IS_WEB_BUILD } from "./foundation/platform";
import { BootScreen } from "./foundation/ui";
import { AuthModalHost } from "./session/auth/AuthModalHost";
import { productAnalytics } from "./telemetry";
import { captureAcquisition } from "./telemetry/acquisition";
import { initCrashReporting } from "./telemetry/crash";

// The application root comes in its own chunk; a chunk missing after a deployment reloads once.
const AppShell = lazy(() =>
  loadWithReloadOnce(() => import("./workspace/AppShell").then((module) => ({ default: module.AppShell })), {
    module: "app-shell",
  }),
);

// The public track record (web build only) comes in its own chunk too.
const TrackRecordPage = lazy(() =>
  loadWithReloadOnce(
    () =>
      import("./portfolio/bot/trackRecord/TrackRecordPage").then((module) => ({
        default: module.TrackRecordPage,
      })),
    { module: "track-record" },
  ),
);

// The web build's public account-deletion page, in its own chunk as well.
const DeleteAccountPage = lazy(() =>
  loadWithReloadOnce(
    () => import("./session/DeleteAccountPage").then((module) => ({ default: module.DeleteAccountPage })),
    { module: "delete-account" },
  ),
);

// While the root's chunk is on its way the boot wait shows; its retry loads the page again.
const reloadPage = async () => window.location.reload();

function renderRoot(container: HTMLElement, view: BootView): void {
  if (view === "delete-account") {
    createRoot(container).render(
      <StrictMode>
        <ErrorBoundary scope="root">
          <Suspense fallback={null}>
            <DeleteAccountPage />
          </Suspense>
          <AuthModalHost />
        </ErrorBoundary>
      </StrictMode>,
    );
    return;
  }
  if (view === "track-record") {
    createRoot(container).render(
      <StrictMode>
        <ErrorBoundary scope="root">
          <Suspense fallback={null}>
            <TrackRecordPage />
          </Suspense>
        </ErrorBoundary>
      </StrictMode>,
    );
    return;
  }
  createRoot(container).render(
    <StrictMode>
      <ErrorBoundary scope="root">
        <div data-boundary="root" className="contents">
          <ConnectivityBanner />
          <Suspense fallback={<BootScreen context="session-restore" onRetry={reloadPage} />}>
            <AppShell />
          </Suspense>
          <AuthModalHost />
        </div>
      </ErrorBoundary>
    </StrictMode>,
  );
}

export function bootFrontEnd(): void {
  // An alert notification that opened the program left its alert in the page address.
  runBootStep("launch alert", () => captureLaunchAlert());
  installViewportLock();
  installVisualViewportTracking();
  runBootStep("crash reporting", initCrashReporting);
  const view = bootViewFor(appRouteFromPath(window.location.pathname), {
    isWebBuild: IS_WEB_BUILD,
    isNativeShell: IS_NATIVE_SHELL,
    hostName: window.location.hostname,
  });
  // The account-deletion page records no visit; the desktop program has no advertising pixel.
  if (view !== "delete-account") {
    runBootStep("acquisition", () => captureAcquisition());
    runBootStep("product analytics", () => void productAnalytics.initProductAnalytics());
  }
  // The web build's own worker; inside the desktop program it returns at once.
  runBootStep("service worker", () => {
    import("./foundation/lifecycle/pageServiceWorker")
      .then((module) => module.manageServiceWorker())
      .catch(() => {
        // The page works without its worker.
      });
  });
  runBootStep("storage migration", migrateLegacyStorageKeys);
  // Debounced saves are written when the page is left or the desktop window closes.
  flushWhenLeaving(pendingSaves);
  // On mobile devices the touch drag-and-drop polyfill and its touch listeners start here once the polyfill is added.
  const container = document.getElementById("root");
  if (container) renderRoot(container, view);
  // The reload flag of failed module loads is cleared by `loadWithReloadOnce` once a lazily loaded module has loaded.
  installRejectionLogger();
}

bootFrontEnd();
