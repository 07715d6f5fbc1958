import { act, render, screen } from "@testing-library/react";
import { useLocaleStore } from "../foundation/i18n/localeStore";
import { ToastHost } from "../workspace/toasts/ToastHost";
import { SessionKeepingNotices } from "./SessionKeepingNotices";
import { useSessionKeepingStore } from "./sessionKeeping";

const report = useSessionKeepingStore.getState().report;

beforeEach(() => {
  vi.useFakeTimers();
  useSessionKeepingStore.setState({ keeping: "unknown", reason: null });
  useLocaleStore.setState({ locale: "en" });
});

afterEach(() => {
  vi.useRealTimers();
});

function mount() {
  render(
    <>
      <ToastHost />
      <SessionKeepingNotices />
    </>,
  );
}

describe("SessionKeepingNotices", () => {
  it.each([
    ["noKeyring", "No keyring is available to protect your session"],
    ["keyringRefused", "The keyring refused to protect your session"],
    ["noDataFolder", "data folder cannot be written"],
    ["keyringSilent", "The keyring has not answered yet"],
  ] as const)("names the reason %s once, as a warning", (reason, text) => {
    mount();
    act(() =>
      report({ path: "session.json", state: reason === "keyringSilent" ? "asking" : "memoryOnly", reason }),
    );
    const toast = screen.getByRole("status");
    expect(toast).toHaveAttribute("data-toast-kind", "warn");
    expect(toast).toHaveTextContent(text);
    act(() => vi.advanceTimersByTime(10_250));
    act(() => report({ path: "session.json", state: "memoryOnly", reason }));
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("says nothing while the keyring answers in time, and speaks the page's language", () => {
    useLocaleStore.setState({ locale: "de" });
    report({ path: "session.json", state: "asking", reason: "" });
    mount();
    act(() => report({ path: "session.json", state: "sealed", reason: "" }));
    expect(screen.queryByRole("status")).toBeNull();
    act(() => report({ path: "session.json", state: "memoryOnly", reason: "noKeyring" }));
    expect(screen.getByRole("status")).toHaveTextContent("Kein Schlüsselbund kann deine Sitzung schützen");
  });
});
