// The application root: which full-window screen shows, the workspace frame, the application-wide
// listeners, and the start of the other subsystems' background work.
import { useEffect, useMemo, useRef, useState } from "react";
import { alertRulesApi, startAlertRulesPolling, useAlertRulesStore, usePriceAlertNotifier } from "../alerts";
import { type AlertOverlayState, AlertOverlays, useAlertOverlayRequests } from "../alerts/AlertOverlays";
import { AlertsBell } from "../alerts/AlertsBell";
import { useAlertOpenHandoff, usePushRegistration } from "../alerts/push";
import { useChatStore } from "../chat";
import { useActivityStore } from "../chat/activity";
import { ActivityDetailSheet } from "../chat/activity/ActivityDetailSheet";
import { ActivityRail } from "../chat/activity/ActivityRail";
import { useChartPinsStore } from "../chat/charts/pins";
import { ChatPanel } from "../chat/panel";
import { useMarketConfigStore } from "../dashboard/marketConfig";
import { chartPins } from "../dashboard/pins";
import { useConnectivityListener } from "../foundation/connectivity";
import { isDualScreen, isDualScreenWide } from "../foundation/device";
import { startFreezeWatchdog } from "../foundation/lifecycle";
import { PwaInstallBanner } from "../foundation/lifecycle/PwaInstallBanner";
import {
  DEVICE_OS,
  IS_APP_STORE_BUILD,
  IS_MOBILE,
  IS_MS_STORE_BUILD,
  IS_NATIVE_SHELL,
  IS_WEB_BUILD,
} from "../foundation/platform";
import { BootScreen } from "../foundation/ui";
import { completeBrokerageReturn, listenBrokerageMessages } from "../portfolio/brokerage/webReturn";
import { API_BASE_URL } from "../session/api";
import { AddEmailBanner } from "../session/auth/AddEmailBanner";
import { selectIsAuthenticated, selectIsInitialized, useAuthStore } from "../session/authStore";
import { initDeepLinks } from "../session/initDeepLinks";
import { SessionKeepingNotices } from "../session/SessionKeepingNotices";
import { UpdateBanner, useUpdaterStore } from "../settings/updater";
import { appVersion } from "../shell/app";
import { listen } from "../shell/invoke";
import {
  analytics,
  attributionClaimer,
  cloudAnalytics,
  getOrCreateDeviceId,
  startSessionPing,
} from "../telemetry";
import { ExplorerRail } from "../watchlists/ExplorerRail";
import { WatchlistQuickAdd } from "../watchlists/QuickAdd";
import { AppConfigNoticeHost, useAppConfigStore } from "./appConfig";
import { CommandPalette } from "./command/CommandPalette";
import { clearAssetDragState } from "./layout/assetDrag";
import { LayoutSaveNotices } from "./layout/LayoutSaveNotices";
import { useLayoutStore } from "./layout/useLayoutStore";
import { WorkspaceDock } from "./layout/WorkspaceDock";
import { useNoteHandoff } from "./noteHandoff";
import {
  AuthScreen,
  INTRO_DONE_KEY,
  isTemplateStepDone,
  OnboardingFlow,
  readKey,
  TemplatePickerOnboarding,
  WelcomeScreen,
  writeKey,
} from "./onboarding";
import { RailsFrame, TabOverflowMenu, usePostureRules, useRailPosture } from "./rails";
import { CompactToolbar } from "./rails/CompactToolbar";
import { ShortcutCheatSheet } from "./shortcuts/ShortcutCheatSheet";
import { ShortcutHint } from "./shortcuts/ShortcutHint";
import { useGlobalShortcuts } from "./shortcuts/useGlobalShortcuts";
import { TitleStrip } from "./TitleStrip";
import { ToastHost } from "./toasts/ToastHost";
import { TourRunner } from "./tours/TourRunner";
import { autoSwitchTodayWorkspace } from "./workspaces";
import { TemplatePicker } from "./workspaces/TemplatePicker";
import { WorkspaceSwitcher } from "./workspaces/WorkspaceSwitcher";

/** After this long without a decision of the session restore, the sign-in screens show anyway. */
export const SESSION_INIT_GUARD_MS = 4_000;
export const RESIZE_DEBOUNCE_MS = 150;
export const UNKNOWN_APP_VERSION = "0.0.0";
/** How long after sign-in the desktop build asks for a newer release. */
export const UPDATE_CHECK_DELAY_MS = 3_000;

export type SignInMode = "login" | "register";

const pollAlertsEarly = () => useAlertRulesStore.getState().pollOnce();
const alertHandoffDeps = { getRule: (id: string) => alertRulesApi.get(id) };

export type BootStage = "spinner:session-restore" | "welcome" | "auth" | "template-pick" | "main-shell";

export function bootStage(flags: {
  isInitialized: boolean;
  isAuthenticated: boolean;
  signInRequested: boolean;
  templateStepDone: boolean;
}): BootStage {
  if (!flags.isInitialized) return "spinner:session-restore";
  if (!flags.isAuthenticated) return flags.signInRequested ? "auth" : "welcome";
  return flags.templateStepDone ? "main-shell" : "template-pick";
}

/** The application's version from the shell's app plugin; "0.0.0" outside the shell or on failure. */
export async function fetchAppVersion(): Promise<string> {
  if (!IS_NATIVE_SHELL) return UNKNOWN_APP_VERSION;
  try {
    const version = await appVersion();
    return typeof version === "string" && version !== "" ? version : UNKNOWN_APP_VERSION;
  } catch {
    return UNKNOWN_APP_VERSION;
  }
}

/** The locale the service's notices are asked in: "es" for a Spanish browser, else "en". */
export function configLocale(
  language: string = typeof navigator === "undefined" ? "" : navigator.language,
): string {
  return language.toLowerCase().startsWith("es") ? "es" : "en";
}

function debugEnabled(): boolean {
  try {
    return window.localStorage.getItem("zuvo.debug") === "1";
  } catch {
    return false;
  }
}

export function AppShell() {
  const isInitialized = useAuthStore(selectIsInitialized);
  const isAuthenticated = useAuthStore(selectIsAuthenticated);
  const userId = useAuthStore((state) => state.user?.id ?? null);
  const [signInScreen, setSignInScreen] = useState<SignInMode | null>(null);
  const [tourCompleted, setTourCompleted] = useState(() => readKey(INTRO_DONE_KEY) === "1");
  const finishIntroduction = () => {
    writeKey(INTRO_DONE_KEY, "1");
    setTourCompleted(true);
    setSignInScreen("register");
  };
  // Read again at each sign-in: another account on this device may have chosen a desk already.
  const [templatePicked, setTemplatePicked] = useState(false);
  // biome-ignore lint/correctness/useExhaustiveDependencies: the stored rule is asked again per signed-in user.
  const templateStepDone = useMemo(
    () => templatePicked || isTemplateStepDone(),
    [templatePicked, isAuthenticated, userId],
  );
  // Once signed in, the requested sign-in screen is spent: signing out lands on the welcome screen.
  useEffect(() => {
    if (isAuthenticated) setSignInScreen(null);
  }, [isAuthenticated]);
  const stage = bootStage({
    isInitialized,
    isAuthenticated,
    signInRequested: signInScreen !== null,
    templateStepDone,
  });

  // Price-alert notifier and push registration.
  usePriceAlertNotifier();
  usePushRegistration(pollAlertsEarly);

  // Web build only: a new owner closes the compact drawers; every resize re-runs automatic collapsing.
  useEffect(() => {
    if (!IS_WEB_BUILD) return;
    useLayoutStore.getState().closeCompactDrawers();
    useChatStore.getState().setOwner(userId);
  }, [userId]);
  useEffect(() => {
    if (!IS_WEB_BUILD) return;
    const onResize = () => useLayoutStore.getState().autoCollapse(window.innerWidth);
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);

  // The rails' posture rules and column repainting live with the frame (WorkspaceFrame).
  // Touch devices: a page shown again after a long freeze reloads.
  useEffect(() => startFreezeWatchdog(), []);

  // Boot-stage log.
  const apiOrigin = API_BASE_URL;
  // biome-ignore lint/correctness/useExhaustiveDependencies: one line per stage change, not per flag change.
  useEffect(() => {
    console.info(`[Zuvo:boot] ${stage} (api=${apiOrigin})`);
    if (debugEnabled()) {
      console.debug("[Zuvo:boot] shell detail", { api: apiOrigin, isInitialized, isAuthenticated });
    }
  }, [stage]);

  // Alert polling and the rules' first loads while signed in; signed out, the store empties.
  // biome-ignore lint/correctness/useExhaustiveDependencies: another user's session emptied the store; load theirs.
  useEffect(() => {
    const alerts = useAlertRulesStore.getState();
    if (!isAuthenticated) {
      alerts.reset();
      return;
    }
    startAlertRulesPolling();
    void alerts.load();
    void alerts.loadLimits();
  }, [isAuthenticated, userId]);

  // The activity feed, the first time someone is signed in during this page's life.
  const activityStarted = useRef(false);
  useEffect(() => {
    if (!isAuthenticated || activityStarted.current) return;
    activityStarted.current = true;
    void useActivityStore
      .getState()
      .hydrate()
      .catch(() => {});
  }, [isAuthenticated]);

  // After each sign-in: the cloud analytics' user, its installation id and the installation's
  // attribution claim (each does nothing once done, or where it does not apply).
  useEffect(() => {
    cloudAnalytics.setFirebaseUserId(isAuthenticated ? userId : null);
    if (!isAuthenticated) return;
    void attributionClaimer.registerFirebaseInstanceId();
    void attributionClaimer.claimAttribution();
  }, [isAuthenticated, userId]);

  // Today's workspace, once per sign-in, when the dock is there to take its tabs.
  const dockReady = useLayoutStore((state) => state.dockviewApi !== null);
  // biome-ignore lint/correctness/useExhaustiveDependencies: another user's sign-in is another first start of the day.
  useEffect(() => {
    if (!isAuthenticated || !dockReady) return;
    autoSwitchTodayWorkspace(new Date());
  }, [isAuthenticated, userId, dockReady]);

  // The global shortcuts, for the life of the root.
  useGlobalShortcuts();

  // Desktop build: resize handling debounced, and once at mount.
  useEffect(() => {
    if (IS_WEB_BUILD) return;
    const apply = () => {
      const layout = useLayoutStore.getState();
      if (isDualScreen()) layout.setSidebarStates(layout.getSidebarStates());
      else layout.autoCollapse(window.innerWidth);
    };
    let timer: ReturnType<typeof setTimeout> | null = null;
    const onResize = () => {
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = null;
        apply();
      }, RESIZE_DEBOUNCE_MS);
    };
    apply();
    window.addEventListener("resize", onResize);
    return () => {
      window.removeEventListener("resize", onResize);
      if (timer !== null) clearTimeout(timer);
    };
  }, []);

  // Online state.
  useConnectivityListener();

  // Usage tracking: "app_open" once, and what is buffered goes out when the page is left,
  // loses focus or is hidden. The session ping lives as long as the root.
  useEffect(() => {
    cloudAnalytics.init();
    return startSessionPing();
  }, []);
  const appOpenTracked = useRef(false);
  useEffect(() => {
    if (!appOpenTracked.current) {
      appOpenTracked.current = true;
      analytics.track("app_open");
    }
    const onHidden = () => {
      if (document.visibilityState === "hidden") analytics.flushSync();
    };
    window.addEventListener("beforeunload", analytics.flushSync);
    window.addEventListener("blur", analytics.flushSync);
    document.addEventListener("visibilitychange", onHidden);
    return () => {
      window.removeEventListener("beforeunload", analytics.flushSync);
      window.removeEventListener("blur", analytics.flushSync);
      document.removeEventListener("visibilitychange", onHidden);
    };
  }, []);

  // The chat's pin buttons pin to the dashboard.
  useEffect(() => {
    useChartPinsStore.getState().provide(chartPins);
    return () => useChartPinsStore.getState().provide(null);
  }, []);

  // Market configuration, once per page.
  useEffect(() => {
    void useMarketConfigStore.getState().load();
  }, []);

  // Web build only: a broker's page sends the user back here with the outcome in the address.
  useEffect(() => {
    if (!IS_WEB_BUILD) return;
    completeBrokerageReturn(window);
    return listenBrokerageMessages(window);
  }, []);

  // "zuvo" links the shell announces (once per page; nothing outside the shell).
  useEffect(() => {
    void initDeepLinks();
  }, []);

  // Session start, with a guard so a restore that never decides cannot keep the spinner up.
  useEffect(() => {
    // The web build first applies tokens of an "auth-callback" address fragment here once that
    // sign-in path exists.
    useAuthStore
      .getState()
      .initialize()
      .catch(() => {
        // The session store reports its own failures.
      });
    const guard = setTimeout(() => {
      if (!useAuthStore.getState().isInitialized) useAuthStore.setState({ isInitialized: true });
    }, SESSION_INIT_GUARD_MS);
    return () => clearTimeout(guard);
  }, []);

  // Drag clean-up anywhere in the document.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") clearAssetDragState();
    };
    document.addEventListener("dragend", clearAssetDragState, true);
    document.addEventListener("drop", clearAssetDragState, true);
    window.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("dragend", clearAssetDragState, true);
      document.removeEventListener("drop", clearAssetDragState, true);
      window.removeEventListener("keydown", onKey);
    };
  }, []);

  // Update check: a while after sign-in, in the directly distributed desktop build only; the
  // menu's "check for updates" runs the same check.
  useEffect(() => {
    if (!isAuthenticated || IS_WEB_BUILD || IS_MOBILE || IS_APP_STORE_BUILD || IS_MS_STORE_BUILD) return;
    const timer = setTimeout(() => void useUpdaterStore.getState().checkForUpdates(), UPDATE_CHECK_DELAY_MS);
    return () => clearTimeout(timer);
  }, [isAuthenticated]);
  useEffect(() => {
    if (!IS_NATIVE_SHELL) return;
    let stop: (() => Promise<void>) | null = null;
    let unmounted = false;
    listen("menu-check-for-updates", () => void useUpdaterStore.getState().checkForUpdates())
      .then((unlisten) => {
        if (unmounted) void unlisten();
        else stop = unlisten;
      })
      .catch(() => {
        // Without the event plugin the menu entry simply does nothing.
      });
    return () => {
      unmounted = true;
      if (stop) void stop();
    };
  }, []);

  // Remote app configuration: the version is asked once the session store has decided.
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  const configAsked = useRef(false);
  useEffect(() => {
    if (!isInitialized || configAsked.current) return;
    configAsked.current = true;
    fetchAppVersion().then((version) => {
      if (!mounted.current) return;
      void useAppConfigStore.getState().fetchConfig({
        app: "zuvo_terminal",
        platform: DEVICE_OS,
        version,
        locale: configLocale(),
        deviceId: getOrCreateDeviceId(),
      });
    });
  }, [isInitialized]);

  // Bus listeners: the alert composer and alerts drawer requests, and the note hand-off.
  const alertOverlays = useAlertOverlayRequests();
  // An alert the user clicked in a notification opens the drawer.
  useAlertOpenHandoff(alertOverlays.openDrawer, alertOverlays.closeDrawer, alertHandoffDeps);
  useNoteHandoff(userId);

  if (!isInitialized) {
    return (
      <BootScreen context="session-restore" onRetry={() => useAuthStore.getState().retrySessionRestore()} />
    );
  }
  if (!isAuthenticated) {
    if (signInScreen !== null) return <AuthScreen key={signInScreen} initialMode={signInScreen} />;
    if (!tourCompleted && !isDualScreenWide()) {
      return <OnboardingFlow onComplete={finishIntroduction} onSkip={finishIntroduction} />;
    }
    return (
      <WelcomeScreen
        onGetStarted={() => setSignInScreen("register")}
        onSignIn={() => setSignInScreen("login")}
      />
    );
  }
  if (!templateStepDone) return <TemplatePickerOnboarding onComplete={() => setTemplatePicked(true)} />;
  return <WorkspaceFrame alerts={alertOverlays} />;
}

function WorkspaceFrame({ alerts }: { alerts: AlertOverlayState }) {
  const posture = useRailPosture();
  usePostureRules(posture);
  // In the web build the same strip is the top strip that holds the workspace switcher; there it
  // drags nothing (it only does so inside the native shell). The compact web layout has its toolbar.
  const showTitleStrip = !IS_MOBILE && !posture.compactWeb;
  const safeAreaSpacer = IS_MOBILE && !posture.phoneOverlay;
  return (
    <div data-testid="workspace-frame" className="flex h-dvh w-full flex-col bg-[#09090b] text-stone-100">
      <AddEmailBanner />
      {showTitleStrip ? (
        <TitleStrip>{IS_WEB_BUILD ? <AlertsBell onOpen={alerts.openDrawer} /> : null}</TitleStrip>
      ) : null}
      {posture.compactWeb ? <CompactToolbar alertsBell={<AlertsBell onOpen={alerts.openDrawer} />} /> : null}
      {safeAreaSpacer ? <div aria-hidden="true" style={{ height: "env(safe-area-inset-top)" }} /> : null}
      <RailsFrame
        posture={posture}
        explorer={<ExplorerRail />}
        chat={<ChatPanel />}
        activity={<ActivityRail />}
        dock={<WorkspaceDock />}
        touchEnd={
          <>
            <AlertsBell onOpen={alerts.openDrawer} />
            {IS_MOBILE ? <WorkspaceSwitcher /> : null}
          </>
        }
      />
      {/* Overlays, in stacking order. */}
      <CommandPalette />
      <TourRunner />
      <TemplatePicker />
      <ShortcutCheatSheet />
      {posture.compactWeb ? null : <ShortcutHint anchor="viewport" />}
      <TabOverflowMenu />
      {IS_WEB_BUILD ? <PwaInstallBanner /> : null}
      <ToastHost />
      <LayoutSaveNotices />
      <SessionKeepingNotices />
      <ActivityDetailSheet />
      {/* The push dock is one of the alert overlays. */}
      <AlertOverlays state={alerts} />
      <WatchlistQuickAdd />
      {IS_WEB_BUILD ? null : <UpdateBanner />}
      <AppConfigNoticeHost />
    </div>
  );
}
