// The page's boot module (loaded by entry.ts once the document's boot screen is on screen): its
// last statement boots the page. It carries what the boot screen and the steps before the first
// render need; everything else comes in chunks, each screen with the texts of the user's language.
// Some modules are imported by their own paths rather than through their folder's index: the
// bundler keeps what an index re-exports (dialogs, the watchdog) in the chunk of whoever imports
// the index.
import { StrictMode, Suspense } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { captureLaunchAlert } from "./alerts/push/launchAlert";
import {
  afterFirstPaint,
  appRouteFromPath,
  type BootView,
  bootViewFor,
  installRejectionLogger,
  installViewportLock,
  installVisualViewportTracking,
  lazyScreen,
  migrateLegacyStorageKeys,
  runBootStep,
} from "./foundation/boot";
import { retireDocumentBootScreen } from "./foundation/boot/documentBoot";
import { ConnectivityBanner } from "./foundation/connectivity";
import { ErrorBoundary } from "./foundation/errors/ErrorBoundary";
import { flushWhenLeaving, pendingSaves } from "./foundation/lifecycle/pendingSaves";
import { IS_NATIVE_SHELL, IS_WEB_BUILD } from "./foundation/platform";
import { BootScreen } from "./foundation/ui/BootScreen";
import { captureAcquisition } from "./telemetry/acquisition";
import { initCrashReporting } from "./telemetry/crash";

// The application root, the public track record (web build only), the web build's account-deletion
// page and the sign-in dialog that any of them opens.
const AppShell = lazyScreen(
  () => import("./workspace/AppShell"),
  (m) => m.AppShell,
  { module: "app-shell" },
);
const TrackRecordPage = lazyScreen(
  () => import("./portfolio/bot/trackRecord/TrackRecordPage"),
  (m) => m.TrackRecordPage,
  { module: "track-record" },
);
const DeleteAccountPage = lazyScreen(
  () => import("./session/DeleteAccountPage"),
  (m) => m.DeleteAccountPage,
  { module: "delete-account" },
);
const AuthModalHost = lazyScreen(
  () => import("./session/auth/AuthModalHost"),
  (m) => m.AuthModalHost,
  { module: "auth-modal" },
);

// While the root's chunk is on its way the boot wait shows; its retry loads the page again.
const reloadPage = async () => window.location.reload();

function rootTree(view: BootView) {
  if (view === "delete-account") {
    return (
      <Suspense fallback={null}>
        <DeleteAccountPage />
        <AuthModalHost />
      </Suspense>
    );
  }
  if (view === "track-record") {
    return (
      <Suspense fallback={null}>
        <TrackRecordPage />
      </Suspense>
    );
  }
  // The dialog's host comes with the root, so it listens from the root's first effects on.
  return (
    <div data-boundary="root" className="contents">
      <ConnectivityBanner />
      <Suspense fallback={<BootScreen context="session-restore" onRetry={reloadPage} />}>
        <AppShell />
        <AuthModalHost />
      </Suspense>
    </div>
  );
}

// Rendered at once rather than in a later task, so the boot screen is in the page before anything
// queued behind it runs, and the next rendering shows it.
function renderRoot(container: HTMLElement, view: BootView): void {
  const root = createRoot(container);
  flushSync(() =>
    root.render(
      <StrictMode>
        <ErrorBoundary scope="root">{rootTree(view)}</ErrorBoundary>
      </StrictMode>,
    ),
  );
}

export function bootFrontEnd(): void {
  performance.mark("zuvo:boot");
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
    // The library is fetched and started once the boot screen has painted; calls made before
    // then wait in its queue.
    runBootStep("product analytics", () => {
      afterFirstPaint()
        .then(() => import("./telemetry"))
        .then((telemetry) => telemetry.productAnalytics.initProductAnalytics())
        .catch((error: unknown) => console.warn("[analytics] not started", error));
    });
  }
  // The web build's own worker (inside the desktop program it returns at once), fetched once the
  // boot screen has painted like the rest that can wait.
  runBootStep("service worker", () => {
    afterFirstPaint()
      .then(() => import("./foundation/lifecycle/pageServiceWorker"))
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
  performance.mark("zuvo:boot-rendered");
  void retireDocumentBootScreen();
  // The reload flag of failed module loads is cleared by `loadWithReloadOnce` once a lazily loaded module has loaded.
  installRejectionLogger();
}

bootFrontEnd();
