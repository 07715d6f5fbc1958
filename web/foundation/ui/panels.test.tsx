import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../../session/api";
import { useConnectivityStore } from "../connectivity";
import { useLocaleStore } from "../i18n";
import { BootScreen } from "./BootScreen";
import { BrandLogo } from "./Brand";
import { ErrorRetry } from "./ErrorRetry";
import { NoDataNotice } from "./NoDataNotice";
import { useSingleFlight } from "./useSingleFlight";

const goOnline = (online: boolean) => act(() => useConnectivityStore.setState({ isOnline: online }));

beforeEach(() => {
  useConnectivityStore.setState({ isOnline: true, wasOffline: false });
});

afterEach(() => {
  vi.useRealTimers();
  act(() => useLocaleStore.getState().setLocale("en"));
});

describe("ErrorRetry", () => {
  it.each([
    [
      "a rate limit",
      new ApiError(429, "/x", "GET", "Slow down please"),
      true,
      "Too many requests right now.",
      false,
    ],
    [
      "a server error",
      new ApiError(500, "/x", "GET", "secret stack trace"),
      true,
      "Network or server error.",
      true,
    ],
    ["any error while offline", new Error("fetch failed"), false, "No internet connection.", true],
    ["no error", undefined, true, "Network or server error.", true],
  ])("for %s", (_name, error, online, text, hasButton) => {
    goOnline(online);
    const onRetry = vi.fn();
    render(<ErrorRetry error={error} onRetry={onRetry} testId="panel" />);
    const panel = screen.getByRole("alert");
    expect(panel).toHaveTextContent(text);
    expect(panel).not.toHaveTextContent("secret");
    expect(panel).not.toHaveTextContent("fetch failed");
    const button = screen.queryByRole("button", { name: "Retry" });
    expect(button !== null).toBe(hasButton);
    if (button) {
      fireEvent.click(button);
      expect(onRetry).toHaveBeenCalledTimes(1);
    }
  });

  it("follows the online state and the UI language", () => {
    render(<ErrorRetry onRetry={() => {}} />);
    act(() => useLocaleStore.getState().setLocale("fr"));
    goOnline(false);
    expect(screen.getByRole("alert")).toHaveTextContent("Pas de connexion Internet.");
    expect(screen.getByRole("button", { name: "Réessayer" })).toBeInTheDocument();
  });
});

describe("BootScreen", () => {
  it("offers a retry once the stall time of its context has passed", () => {
    vi.useFakeTimers();
    render(<BootScreen context="session-restore" onRetry={async () => {}} />);
    expect(screen.getByText("Connecting…")).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(11_999));
    expect(screen.queryByRole("button", { name: "Try again" })).toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.getByRole("alert")).toHaveTextContent("Can't reach Zuvo's servers.");
    expect(screen.getByRole("button", { name: "Try again" })).toBeInTheDocument();
  });

  it("shows the offline text at once when offline, and waits again when back online", () => {
    vi.useFakeTimers();
    render(<BootScreen context="onboarding-check" onRetry={async () => {}} stallAfterMs={3_000} />);
    goOnline(false);
    expect(screen.getByRole("alert")).toHaveTextContent("No internet connection.");
    goOnline(true);
    expect(screen.getByText("Connecting…")).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(3_000));
    expect(screen.getByRole("alert")).toHaveTextContent("Can't reach Zuvo's servers.");
  });

  it("disables the button while the retry runs, then enables it again", async () => {
    goOnline(false);
    let finish: () => void = () => {};
    const onRetry = vi.fn(
      () =>
        new Promise<void>((resolve) => {
          finish = resolve;
        }),
    );
    render(<BootScreen context="session-restore" onRetry={onRetry} />);
    const button = screen.getByRole("button", { name: "Try again" });
    fireEvent.click(button);
    expect(onRetry).toHaveBeenCalledTimes(1);
    expect(button).toBeDisabled();
    expect(button.querySelector("svg")).toHaveClass("animate-spin");
    fireEvent.click(button);
    expect(onRetry).toHaveBeenCalledTimes(1);
    await act(async () => finish());
    expect(button).toBeEnabled();
  });

  it("speaks the UI language", () => {
    useLocaleStore.getState().setLocale("de");
    render(<BootScreen context="session-restore" onRetry={async () => {}} />);
    expect(screen.getByText("Verbindung wird hergestellt…")).toBeInTheDocument();
  });
});

describe("useSingleFlight", () => {
  it("a double click on a save button sends one request; the next click after it settled runs again", async () => {
    let finish: () => void = () => {};
    const save = vi.fn(
      () =>
        new Promise<string>((resolve) => {
          finish = () => resolve("saved");
        }),
    );
    const results: (string | undefined)[] = [];
    function SaveButton() {
      const run = useSingleFlight(save);
      return (
        <button type="button" onClick={() => void run().then((r) => results.push(r))}>
          save
        </button>
      );
    }
    render(<SaveButton />);
    const button = screen.getByText("save");
    fireEvent.click(button);
    fireEvent.click(button);
    expect(save).toHaveBeenCalledTimes(1);
    await act(async () => finish());
    expect(results).toEqual([undefined, "saved"]);
    fireEvent.click(button);
    expect(save).toHaveBeenCalledTimes(2);
  });
});

describe("small pieces", () => {
  it("NoDataNotice and BrandLogo", () => {
    render(
      <>
        <NoDataNotice />
        <BrandLogo size="lg" />
      </>,
    );
    expect(screen.getByText("No data available")).toBeInTheDocument();
    expect(screen.getByText("ZUVO")).toHaveClass("font-extrabold");
    expect(document.querySelector("svg")).toHaveAttribute("width", "32");
  });
});
