import { act, fireEvent, render, screen } from "@testing-library/react";
import { startAlertRulesPolling, useAlertRulesStore } from "../alerts";
import { API_BASE_URL } from "../session/api";
import { useAuthStore } from "../session/authStore";
import type { User } from "../session/types";
import { useUpdaterStore } from "../settings/updater";
import { invoke } from "../shell/invoke";
import { analytics } from "../telemetry";
import {
  AppShell,
  bootStage,
  fetchAppVersion,
  SESSION_INIT_GUARD_MS,
  UPDATE_CHECK_DELAY_MS,
} from "./AppShell";
import { installResizeObserver } from "./layout/testDock";
import { resetLayoutStoreForTests, useLayoutStore } from "./layout/useLayoutStore";
import { INTRO_DONE_KEY, INTRO_STEP_KEY, TEMPLATE_SHOWN_KEY } from "./onboarding";
import { LAST_OPEN_DAY_KEY, LAST_OPEN_TS_KEY } from "./workspaces/operations";
import { reloadWorkspacesForTests, useWorkspaceStore } from "./workspaces/pageStore";
import { WORKSPACES_KEY } from "./workspaces/store";

vi.mock("../shell/invoke", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../shell/invoke")>()),
  invoke: vi.fn(),
}));

vi.mock("../alerts", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../alerts")>()),
  startAlertRulesPolling: vi.fn(),
}));

vi.mock("../foundation/platform", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../foundation/platform")>()),
  IS_NATIVE_SHELL: true,
}));

// Canvas charts do not draw in this document.
vi.mock("./onboarding/MiniChart", () => ({ MiniChart: () => null }));

const invokeMock = vi.mocked(invoke);

const user: User = {
  id: "u-1",
  email: "ada@example.com",
  name: "Ada",
  role: "USER",
  createdAt: "2026-01-01T00:00:00.000Z",
} as User;

const pristine = useAuthStore.getState();

function setSession(patch: Partial<ReturnType<typeof useAuthStore.getState>>): void {
  useAuthStore.setState({ ...pristine, ...patch }, true);
}

beforeAll(() => {
  installResizeObserver();
});

beforeEach(() => {
  vi.useFakeTimers();
  invokeMock.mockReset();
  invokeMock.mockImplementation(async (cmd: string) => (cmd === "plugin:app|version" ? "1.1.23" : null));
  resetLayoutStoreForTests();
  // A device past its first desk and first tour, unless a test says otherwise.
  localStorage.setItem(TEMPLATE_SHOWN_KEY, "1");
  localStorage.setItem("zuvo:tour:welcome:v1", "done");
});

afterEach(() => {
  vi.useRealTimers();
  useAuthStore.setState(pristine, true);
  localStorage.clear();
});

describe("screen choice", () => {
  it("shows the start-up spinner, then the introduction once the 4 s guard gives up on the restore", () => {
    const initialize = vi.fn(() => new Promise<void>(() => {}));
    setSession({ isInitialized: false, initialize });
    render(<AppShell />);
    expect(initialize).toHaveBeenCalledTimes(1);
    expect(screen.queryByTestId("onboarding-flow")).toBeNull();

    act(() => vi.advanceTimersByTime(SESSION_INIT_GUARD_MS - 1));
    expect(screen.queryByTestId("onboarding-flow")).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.getByTestId("onboarding-flow")).toBeInTheDocument();
    expect(useAuthStore.getState().isInitialized).toBe(true);
  });

  it.each([
    ["continuing through both steps", ["onboarding-continue", "onboarding-continue"]],
    ["skipping on the first step", ["onboarding-skip"]],
    ["skipping on the second step", ["onboarding-continue", "onboarding-skip"]],
  ])("ends the introduction by %s: marked done, step forgotten, registration opens", (_, clicks) => {
    setSession({ isInitialized: true, isAuthenticated: false, initialize: vi.fn(async () => {}) });
    render(<AppShell />);
    for (const id of clicks) fireEvent.click(screen.getByTestId(id));
    expect(screen.getByTestId("sign-in-screen")).toHaveAttribute("data-mode", "register");
    expect(localStorage.getItem(INTRO_DONE_KEY)).toBe("1");
    expect(localStorage.getItem(INTRO_STEP_KEY)).toBeNull();
  });

  it.each([
    ["welcome-get-started", "register"],
    ["welcome-sign-in", "login"],
  ])("after the introduction, the welcome screen's %s opens %s", (button, mode) => {
    localStorage.setItem(INTRO_DONE_KEY, "1");
    setSession({ isInitialized: true, isAuthenticated: false, initialize: vi.fn(async () => {}) });
    render(<AppShell />);
    fireEvent.click(screen.getByTestId(button));
    expect(screen.getByTestId("sign-in-screen")).toHaveAttribute("data-mode", mode);
  });

  it("shows the desk picker after the first sign-in on a device, then the workspace", () => {
    localStorage.removeItem(TEMPLATE_SHOWN_KEY);
    localStorage.setItem(INTRO_DONE_KEY, "1");
    setSession({ isInitialized: true, isAuthenticated: false, initialize: vi.fn(async () => {}) });
    render(<AppShell />);
    fireEvent.click(screen.getByTestId("welcome-sign-in"));
    act(() => useAuthStore.setState({ isAuthenticated: true, user }));
    expect(screen.queryByTestId("workspace-frame")).toBeNull();
    fireEvent.click(screen.getByTestId("onboarding-template-continue"));
    expect(screen.getByTestId("workspace-frame")).toBeInTheDocument();
    expect(localStorage.getItem(TEMPLATE_SHOWN_KEY)).toBe("1");

    // Signing out falls back to the welcome screen, not the sign-in form asked for before.
    act(() => useAuthStore.setState({ isAuthenticated: false, user: null }));
    expect(screen.getByTestId("welcome-screen")).toBeInTheDocument();
  });

  it("shows the workspace frame with its dock to a signed-in user", () => {
    setSession({ isInitialized: true, isAuthenticated: true, user, initialize: vi.fn(async () => {}) });
    render(<AppShell />);
    expect(screen.getByTestId("workspace-frame")).toBeInTheDocument();
    expect(screen.getByTestId("title-strip")).toBeInTheDocument();
    expect(useLayoutStore.getState().dockviewApi).not.toBeNull();
  });

  it("switches a signed-in user to the Today workspace on the first start of the UTC day, once", () => {
    vi.setSystemTime(new Date("2026-05-01T07:00:00Z"));
    const today = { id: "ws-today", name: "Today", createdAt: 1, updatedAt: 1, snapshot: {} };
    localStorage.setItem(WORKSPACES_KEY, JSON.stringify([today]));
    reloadWorkspacesForTests();
    setSession({ isInitialized: true, isAuthenticated: true, user, initialize: vi.fn(async () => {}) });
    const { unmount } = render(<AppShell />);
    expect(useWorkspaceStore.getState().activeWorkspaceId).toBe("ws-today");
    expect(localStorage.getItem(LAST_OPEN_DAY_KEY)).toBe("2026-05-01");
    unmount();

    act(() => useWorkspaceStore.getState().switchTo(null));
    render(<AppShell />);
    expect(useWorkspaceStore.getState().activeWorkspaceId).toBeNull();
    expect(localStorage.getItem(LAST_OPEN_TS_KEY)).toBe("2026-05-01T07:00:00.000Z");
    localStorage.clear();
    reloadWorkspacesForTests();
  });

  it.each([
    [
      { isInitialized: false, isAuthenticated: false, signInRequested: false, templateStepDone: true },
      "spinner:session-restore",
    ],
    [
      { isInitialized: true, isAuthenticated: false, signInRequested: false, templateStepDone: true },
      "welcome",
    ],
    [{ isInitialized: true, isAuthenticated: false, signInRequested: true, templateStepDone: true }, "auth"],
    [
      { isInitialized: true, isAuthenticated: true, signInRequested: false, templateStepDone: false },
      "template-pick",
    ],
    [
      { isInitialized: true, isAuthenticated: true, signInRequested: true, templateStepDone: true },
      "main-shell",
    ],
  ])("stage of %j is %s", (flags, stage) => {
    expect(bootStage(flags)).toBe(stage);
  });

  it("logs one line per boot stage with the service origin", () => {
    const info = vi.spyOn(console, "info").mockImplementation(() => {});
    let finish: () => void = () => {};
    const initialize = vi.fn(
      () =>
        new Promise<void>((resolve) => {
          finish = () => {
            useAuthStore.setState({ isInitialized: true, isAuthenticated: true, user });
            resolve();
          };
        }),
    );
    setSession({ isInitialized: false, initialize });
    render(<AppShell />);
    act(() => finish());
    const lines = info.mock.calls
      .map(([line]) => line)
      .filter((line) => String(line).startsWith("[Zuvo:boot]"));
    expect(lines).toEqual([
      `[Zuvo:boot] spinner:session-restore (api=${API_BASE_URL})`,
      `[Zuvo:boot] main-shell (api=${API_BASE_URL})`,
    ]);
  });
});

describe("alert rules", () => {
  it("polls and loads the rules and limits while signed in, and empties the store when signed out", () => {
    const actions = { load: vi.fn(async () => {}), loadLimits: vi.fn(async () => {}), reset: vi.fn() };
    const original = useAlertRulesStore.getState();
    useAlertRulesStore.setState(actions);
    vi.mocked(startAlertRulesPolling).mockClear();
    try {
      setSession({ isInitialized: true, isAuthenticated: true, user, initialize: vi.fn(async () => {}) });
      render(<AppShell />);
      expect(vi.mocked(startAlertRulesPolling)).toHaveBeenCalledTimes(1);
      expect(actions.load).toHaveBeenCalledTimes(1);
      expect(actions.loadLimits).toHaveBeenCalledTimes(1);
      expect(actions.reset).not.toHaveBeenCalled();
      act(() => useAuthStore.setState({ isAuthenticated: false, user: null }));
      expect(actions.reset).toHaveBeenCalledTimes(1);
      expect(vi.mocked(startAlertRulesPolling)).toHaveBeenCalledTimes(1);
    } finally {
      useAlertRulesStore.setState(original, true);
    }
  });
});

describe("update check", () => {
  it("runs 3 s after sign-in, and not when the user signs out before", () => {
    const checkForUpdates = vi.fn(async () => {});
    const original = useUpdaterStore.getState();
    useUpdaterStore.setState({ checkForUpdates });
    try {
      setSession({ isInitialized: true, isAuthenticated: true, user, initialize: vi.fn(async () => {}) });
      const { unmount } = render(<AppShell />);
      act(() => vi.advanceTimersByTime(UPDATE_CHECK_DELAY_MS - 1));
      expect(checkForUpdates).not.toHaveBeenCalled();
      act(() => vi.advanceTimersByTime(1));
      expect(checkForUpdates).toHaveBeenCalledTimes(1);
      unmount();

      checkForUpdates.mockClear();
      setSession({ isInitialized: true, isAuthenticated: true, user, initialize: vi.fn(async () => {}) });
      render(<AppShell />);
      act(() => vi.advanceTimersByTime(UPDATE_CHECK_DELAY_MS - 1));
      act(() => useAuthStore.setState({ isAuthenticated: false, user: null }));
      act(() => vi.advanceTimersByTime(UPDATE_CHECK_DELAY_MS));
      expect(checkForUpdates).not.toHaveBeenCalled();
    } finally {
      useUpdaterStore.setState(original, true);
    }
  });
});

describe("title strip", () => {
  beforeEach(() => {
    setSession({ isInitialized: true, isAuthenticated: true, user, initialize: vi.fn(async () => {}) });
  });

  it("starts a window drag when the bare strip is pressed with the primary button", () => {
    render(<AppShell />);
    const strip = screen.getByTestId("title-strip");
    fireEvent.mouseDown(strip, { button: 2 });
    expect(invokeMock).not.toHaveBeenCalledWith("plugin:window|start_dragging", expect.anything());
    fireEvent.mouseDown(strip, { button: 0, detail: 1 });
    expect(invokeMock).toHaveBeenCalledWith("plugin:window|start_dragging", { label: "main" });
  });

  it("its workspace chip opens the menu and starts no window drag", () => {
    render(<AppShell />);
    const chip = screen.getByTestId("workspace-chip");
    fireEvent.mouseDown(chip, { button: 0, detail: 1 });
    fireEvent.click(chip);
    expect(screen.getByRole("menu", { name: "Workspaces" })).toBeInTheDocument();
    fireEvent.mouseDown(screen.getByRole("menuitem", { name: "New workspace" }), { button: 0, detail: 1 });
    expect(invokeMock).not.toHaveBeenCalledWith("plugin:window|start_dragging", expect.anything());
    // Nor a page drag of its label: that would take the pointer's following clicks with it.
    expect(fireEvent.dragStart(chip.querySelector("span") ?? chip)).toBe(false);
  });

  it.each([
    [true, "plugin:window|unmaximize"],
    [false, "plugin:window|maximize"],
  ])("double-click with the window maximised = %s asks %s", async (maximized, command) => {
    invokeMock.mockImplementation(async (cmd: string) =>
      cmd === "plugin:window|is_maximized" ? maximized : null,
    );
    render(<AppShell />);
    await act(async () => {
      fireEvent.doubleClick(screen.getByTestId("title-strip"));
    });
    expect(invokeMock).toHaveBeenCalledWith("plugin:window|is_maximized", { label: "main" });
    expect(invokeMock).toHaveBeenCalledWith(command, { label: "main" });
  });
});

describe("fetchAppVersion", () => {
  it("asks the app plugin", async () => {
    await expect(fetchAppVersion()).resolves.toBe("1.1.23");
    expect(invokeMock).toHaveBeenCalledWith("plugin:app|version");
  });

  it("answers 0.0.0 when the plugin refuses", async () => {
    invokeMock.mockRejectedValue("not allowed");
    await expect(fetchAppVersion()).resolves.toBe("0.0.0");
  });
});

describe("note hand-off", () => {
  it("opens the asset tab and delivers queued notes in order once the view is ready", () => {
    setSession({ isInitialized: true, isAuthenticated: true, user, initialize: vi.fn(async () => {}) });
    render(<AppShell />);
    const received: [string, unknown][] = [];
    const keep = (event: Event) => received.push([event.type, (event as CustomEvent).detail]);
    window.addEventListener("zuvo:prefill-asset-note", keep);
    window.addEventListener("zuvo:asset-notes-readiness", keep);

    act(() => {
      window.dispatchEvent(
        new CustomEvent("zuvo:open-asset-notes", { detail: { symbol: " aapl ", content: "one" } }),
      );
      window.dispatchEvent(
        new CustomEvent("zuvo:open-asset-notes", { detail: { symbol: "AAPL", content: "two" } }),
      );
      window.dispatchEvent(new CustomEvent("zuvo:open-asset-notes", { detail: { symbol: "  " } }));
    });
    const api = useLayoutStore.getState().dockviewApi;
    expect(api?.getPanel("STOCK-AAPL")).toBeDefined();

    act(() => {
      window.dispatchEvent(
        new CustomEvent("zuvo:asset-notes-readiness", { detail: { symbol: "AAPL", phase: "ready" } }),
      );
      vi.advanceTimersByTime(50);
    });
    expect(received.filter(([type]) => type === "zuvo:prefill-asset-note")).toEqual([
      ["zuvo:prefill-asset-note", { symbol: "AAPL", content: "one" }],
      ["zuvo:prefill-asset-note", { symbol: "AAPL", content: "two" }],
    ]);
    window.removeEventListener("zuvo:prefill-asset-note", keep);
    window.removeEventListener("zuvo:asset-notes-readiness", keep);
  });
});

describe("usage tracking", () => {
  it('records "app_open" once and flushes at once on unload, blur and hiding', () => {
    const track = vi.spyOn(analytics, "track").mockImplementation(() => {});
    const flushSync = vi.spyOn(analytics, "flushSync").mockImplementation(() => {});
    try {
      setSession({ isInitialized: true, initialize: vi.fn(async () => {}) });
      const view = render(<AppShell />);
      view.rerender(<AppShell />);
      expect(track.mock.calls.filter(([name]) => name === "app_open")).toHaveLength(1);
      expect(flushSync).not.toHaveBeenCalled();

      window.dispatchEvent(new Event("beforeunload"));
      fireEvent.blur(window);
      const visibility = vi.spyOn(document, "visibilityState", "get").mockReturnValue("visible");
      document.dispatchEvent(new Event("visibilitychange"));
      expect(flushSync).toHaveBeenCalledTimes(2);
      visibility.mockReturnValue("hidden");
      document.dispatchEvent(new Event("visibilitychange"));
      expect(flushSync).toHaveBeenCalledTimes(3);

      view.unmount();
      fireEvent.blur(window);
      expect(flushSync).toHaveBeenCalledTimes(3);
    } finally {
      track.mockRestore();
      flushSync.mockRestore();
    }
  });
});
