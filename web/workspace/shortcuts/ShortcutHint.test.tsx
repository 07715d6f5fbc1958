import { act, fireEvent, render, screen } from "@testing-library/react";
import { useLayoutStore } from "../layout/useLayoutStore";
import {
  createHintStore,
  HINT_DISMISSED_KEY,
  HINT_SESSIONS_KEY,
  parseSessionCount,
  useShortcutHintStore,
} from "./hintStore";
import { ShortcutHint } from "./ShortcutHint";
import { useShortcutSheetStore } from "./sheetStore";

describe("hint store", () => {
  it.each<[string | null, number]>([
    [null, 0],
    ["2", 2],
    [" 7 ", 7],
    ["-1", 0],
    ["two", 0],
    ["1.5", 0],
  ])("reads the stored count %j as %d", (raw, count) => {
    expect(parseSessionCount(raw)).toBe(count);
  });

  it("counts a start once per page load and remembers a dismissal", () => {
    localStorage.setItem(HINT_SESSIONS_KEY, "2");
    const store = createHintStore(() => localStorage);
    store.getState().countStart();
    store.getState().countStart();
    expect(store.getState().sessions).toBe(3);
    expect(localStorage.getItem(HINT_SESSIONS_KEY)).toBe("3");
    store.getState().dismiss();
    expect(createHintStore(() => localStorage).getState().dismissed).toBe(true);
  });
});

describe("ShortcutHint", () => {
  beforeEach(() => {
    useShortcutHintStore.setState({ sessions: null, dismissed: false });
    useLayoutStore.setState({ chatCollapsed: true });
  });
  afterEach(() => act(() => useShortcutSheetStore.getState().close()));

  it.each<[string | null, boolean]>([
    [null, true],
    ["2", true],
    ["3", false],
  ])("with %j starts counted before, shows: %s", (stored, shows) => {
    if (stored !== null) localStorage.setItem(HINT_SESSIONS_KEY, stored);
    render(<ShortcutHint anchor="viewport" />);
    expect(screen.queryByTestId("shortcut-hint") !== null).toBe(shows);
  });

  it("hides while the chat rail is open, and over the composer outside a dual screen", () => {
    useLayoutStore.setState({ chatCollapsed: false });
    const { unmount } = render(<ShortcutHint anchor="viewport" />);
    expect(screen.queryByTestId("shortcut-hint")).toBeNull();
    unmount();
    useLayoutStore.setState({ chatCollapsed: true });
    render(<ShortcutHint anchor="composer" />);
    expect(screen.queryByTestId("shortcut-hint")).toBeNull();
  });

  it("opens the sheet when clicked and never shows again", () => {
    render(<ShortcutHint anchor="viewport" />);
    fireEvent.click(screen.getByTestId("shortcut-hint"));
    expect(useShortcutSheetStore.getState().open).toBe(true);
    expect(screen.queryByTestId("shortcut-hint")).toBeNull();
    expect(localStorage.getItem(HINT_DISMISSED_KEY)).toBe("true");
  });

  it.each(["close mark", "Escape"])("is dismissed by %s without opening the sheet", (how) => {
    render(<ShortcutHint anchor="viewport" />);
    if (how === "Escape") fireEvent.keyDown(screen.getByTestId("shortcut-hint"), { key: "Escape" });
    else fireEvent.click(screen.getByRole("button", { name: "Dismiss hint" }));
    expect(screen.queryByTestId("shortcut-hint")).toBeNull();
    expect(useShortcutSheetStore.getState().open).toBe(false);
    expect(localStorage.getItem(HINT_DISMISSED_KEY)).toBe("true");
  });
});
