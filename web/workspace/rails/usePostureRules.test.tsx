import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { type UiLocale, useLocaleStore, useT } from "../../foundation/i18n";
import { CHAT_USER_FOLDED_KEY, EXPLORER_USER_FOLDED_KEY } from "../layout/storage";
import { resetLayoutStoreForTests, useLayoutStore } from "../layout/useLayoutStore";
import { foldMarkProps } from "./postureRules";
import { FORCE_EXPLORER_DELAYS_MS, usePostureRules } from "./usePostureRules";
import { type RailPosture, railPosture } from "./useRailPosture";

const posture = (dualScreen: boolean, phoneOverlay = false) =>
  railPosture({ webBuild: false, mobile: false, dualScreen, phoneOverlay, compact: false });

// The hide and show controls as the rails render them: translated titles, fixed marks.
function Rules({ value }: { value: RailPosture }) {
  usePostureRules(value);
  const t = useT();
  return (
    <>
      <button type="button" title={t("browser.hide")} {...foldMarkProps("explorer-folded")}>
        <span>hide explorer</span>
      </button>
      <button
        type="button"
        title={t("chat.panel.hideChat", { shortcut: "⌘J" })}
        {...foldMarkProps("chat-folded")}
      >
        hide chat
      </button>
      <button type="button" title={t("shell.showChat")} {...foldMarkProps("chat-shown")}>
        show chat
      </button>
      <button type="button" title="Hide Chat (⌘J)">
        unmarked
      </button>
    </>
  );
}

const locale = useLocaleStore.getState().locale;

const rails = () => {
  const s = useLayoutStore.getState();
  return [s.sidebarCollapsed, s.chatCollapsed, s.activityRailCollapsed];
};

beforeEach(() => {
  vi.useFakeTimers();
  resetLayoutStoreForTests();
  window.__zuvoNoReopen = 0;
});
afterEach(() => {
  vi.useRealTimers();
  act(() => useLocaleStore.setState({ locale }));
  sessionStorage.clear();
  delete (window as { __ZUVO_DUO?: unknown }).__ZUVO_DUO;
});

describe("posture rules in a page", () => {
  it("on a dual-screen page the host can fold the explorer, which then stays folded", () => {
    (window as { __ZUVO_DUO?: unknown }).__ZUVO_DUO = 1;
    act(() =>
      useLayoutStore.setState({ sidebarCollapsed: true, chatCollapsed: true, activityRailCollapsed: false }),
    );
    render(<Rules value={posture(true)} />);
    // Re-opening restores the rails the user did not fold.
    expect(rails()).toEqual([false, false, true]);
    act(() => window.__zuvoCollapseExplorer?.());
    expect(window.__zuvoNoReopen).toBe(1);
    expect(rails()).toEqual([true, false, true]);
    act(() => vi.advanceTimersByTime(Math.max(...FORCE_EXPLORER_DELAYS_MS)));
    act(() => window.__zuvoForceExplorer?.());
    expect(rails()).toEqual([true, false, true]);
    act(() => window.__zuvoNativeOpenExplorer?.());
    expect([window.__zuvoNoReopen, ...rails()]).toEqual([0, false, false, true]);
  });

  it.each<[UiLocale, string]>([
    ["en", "Hide Explorer (⌘B)"],
    ["es", "Ocultar explorador (⌘B)"],
  ])("records the hide and show controls' clicks as the user's folds in %s", (language, explorerTitle) => {
    useLocaleStore.setState({ locale: language });
    render(<Rules value={posture(false)} />);
    expect(screen.getByText("hide explorer").closest("button")).toHaveAttribute("title", explorerTitle);
    fireEvent.click(screen.getByText("unmarked"));
    expect(sessionStorage.getItem(CHAT_USER_FOLDED_KEY)).toBeNull();
    fireEvent.click(screen.getByText("hide explorer"));
    expect(window.__zuvoNoReopen).toBe(1);
    expect(sessionStorage.getItem(EXPLORER_USER_FOLDED_KEY)).toBe("1");
    fireEvent.click(screen.getByText("hide chat"));
    expect(sessionStorage.getItem(CHAT_USER_FOLDED_KEY)).toBe("1");
    fireEvent.click(screen.getByText("show chat"));
    expect(sessionStorage.getItem(CHAT_USER_FOLDED_KEY)).toBeNull();
  });

  it("folds every rail on entering the phone overlay and never opens both there", () => {
    const { rerender } = render(<Rules value={posture(true)} />);
    rerender(<Rules value={posture(true, true)} />);
    expect(rails()).toEqual([true, true, true]);
    act(() => window.__zuvoSetPanels?.(true, true));
    expect(rails()).toEqual([true, false, true]);
  });

  it("does nothing on a desktop page: the hooks exist but force nothing open", () => {
    act(() => useLayoutStore.setState({ sidebarCollapsed: true }));
    render(<Rules value={posture(false)} />);
    expect(window.__zuvoStorePanels).toBe(1);
    act(() => vi.advanceTimersByTime(Math.max(...FORCE_EXPLORER_DELAYS_MS)));
    expect(useLayoutStore.getState().sidebarCollapsed).toBe(true);
  });
});
