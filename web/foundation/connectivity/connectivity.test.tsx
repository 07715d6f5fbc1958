import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { loadAllDictionaries } from "../../test/dictionaries";

const env = vi.hoisted(() => ({ API_URL: "https://api.example.com" }));
vi.mock("../buildEnv", () => ({ BuildEnv: env }));

type Connectivity = typeof import("./index");
type I18n = typeof import("../i18n");

let onLine = true;

async function load(apiUrl = "https://api.example.com"): Promise<Connectivity & { i18n: I18n }> {
  env.API_URL = apiUrl;
  vi.resetModules();
  const i18n = await import("../i18n");
  await loadAllDictionaries();
  return { ...(await import("./index")), i18n };
}

function browserGoes(online: boolean) {
  onLine = online;
  window.dispatchEvent(new Event(online ? "online" : "offline"));
}

beforeEach(() => {
  vi.useFakeTimers();
  onLine = true;
  vi.spyOn(navigator, "onLine", "get").mockImplementation(() => onLine);
});

afterEach(() => {
  vi.useRealTimers();
});

describe("connectivity listener", () => {
  it("goes offline at once and back online 1.5 s after the last event", async () => {
    const c = await load();
    const stop = c.startConnectivityListener();
    const state = () => c.useConnectivityStore.getState();

    browserGoes(false);
    expect(state().isOnline).toBe(false);
    vi.advanceTimersByTime(700);
    browserGoes(true);
    vi.advanceTimersByTime(1_499);
    expect(state().isOnline).toBe(false);
    vi.advanceTimersByTime(1);
    expect(state()).toMatchObject({ isOnline: true, wasOffline: true, lastOnlineAt: Date.now() });
    stop();
  });

  it("applies one return for online, offline, online in quick succession", async () => {
    const c = await load();
    const stop = c.startConnectivityListener();
    const changes: boolean[] = [];
    c.useConnectivityStore.subscribe((s, prev) => {
      if (s.isOnline !== prev.isOnline) changes.push(s.isOnline);
    });
    browserGoes(false);
    vi.advanceTimersByTime(500);
    browserGoes(true);
    vi.advanceTimersByTime(1_000);
    browserGoes(false);
    vi.advanceTimersByTime(1_000);
    browserGoes(true);
    vi.advanceTimersByTime(1_499);
    expect(changes).toEqual([false]);
    vi.advanceTimersByTime(1);
    expect(changes).toEqual([false, true]);
    stop();
  });

  it("takes the browser's flag on start and stops listening when disposed", async () => {
    onLine = false;
    const c = await load();
    expect(c.useConnectivityStore.getState().isOnline).toBe(false);
    c.useConnectivityStore.setState({ isOnline: true });
    const stop = c.startConnectivityListener();
    expect(c.useConnectivityStore.getState().isOnline).toBe(false);
    browserGoes(true);
    stop();
    vi.advanceTimersByTime(5_000);
    expect(c.useConnectivityStore.getState().isOnline).toBe(false);
  });

  it.each([
    "https://localhost:47443",
    "https://127.0.0.1:47443",
    "http://[::1]:8080",
    "https://api.localhost.",
  ])("never reports offline for a service on loopback (%s)", async (apiUrl) => {
    onLine = false;
    const c = await load(apiUrl);
    expect(c.useConnectivityStore.getState().isOnline).toBe(true);
    const stop = c.startConnectivityListener();
    browserGoes(false);
    vi.advanceTimersByTime(2_000);
    expect(c.useConnectivityStore.getState().isOnline).toBe(true);
    stop();
  });

  it.each([
    ["https://localhost:47443", true],
    ["https://127.1.2.3", true],
    ["https://api.zuvo.example", false],
    ["https://localhost.evil.example", false],
    ["https://127.0.0.1.nip.example", false],
    ["not a url", false],
  ])("isLoopbackUrl(%s) is %s", async (url, expected) => {
    const c = await load();
    expect(c.isLoopbackUrl(url)).toBe(expected);
  });
});

describe("store", () => {
  it("setOnline changes nothing when the value is unchanged", async () => {
    const c = await load();
    const before = c.useConnectivityStore.getState();
    c.useConnectivityStore.getState().setOnline(true);
    expect(c.useConnectivityStore.getState()).toBe(before);
    c.useConnectivityStore.getState().setOnline(false);
    expect(c.useConnectivityStore.getState()).toMatchObject({ isOnline: false, wasOffline: false });
    c.useConnectivityStore.getState().clearWasOffline();
    expect(c.useConnectivityStore.getState().wasOffline).toBe(false);
  });
});

describe("network error texts", () => {
  it.each([
    ["en", true, "Network or server error. Try again."],
    ["en", false, "No internet connection. Check your network or VPN."],
    ["fr", false, "Pas de connexion Internet. Vérifiez votre réseau ou votre VPN."],
    ["de", true, "Netzwerk- oder Serverfehler. Bitte versuchen Sie es erneut."],
  ] as const)("in %s, online %s", async (locale, online, expected) => {
    const c = await load();
    c.i18n.useLocaleStore.getState().setLocale(locale);
    expect(c.networkErrorMessage(online)).toBe(expected);
    expect(c.connectivityTexts()).toBe(c.CONNECTIVITY_TEXTS[locale]);
  });

  it("the default is the online text", async () => {
    const c = await load();
    expect(c.networkErrorMessage()).toBe(c.networkErrorMessage(true));
  });
});

describe("ConnectivityBanner", () => {
  const banner = () => screen.queryByTestId("connectivity-banner");

  it("shows the loss, then the return for 2.5 s, then slides out", async () => {
    const c = await load();
    const stop = c.startConnectivityListener();
    render(<c.ConnectivityBanner />);
    expect(banner()).toBeNull();

    act(() => browserGoes(false));
    act(() => vi.advanceTimersToNextFrame());
    expect(screen.getByRole("status")).toHaveTextContent("Connection interrupted");
    expect(banner()).toHaveAttribute("data-shown", "true");

    act(() => vi.advanceTimersByTime(800));
    act(() => browserGoes(true));
    act(() => vi.advanceTimersByTime(1_500));
    expect(screen.getByRole("status")).toHaveTextContent("Connection restored");
    expect(banner()).toHaveAttribute("data-mode", "restored");

    act(() => vi.advanceTimersByTime(2_499));
    expect(banner()).toHaveAttribute("data-shown", "true");
    act(() => vi.advanceTimersByTime(1));
    expect(banner()).toHaveAttribute("data-shown", "false");
    expect(c.useConnectivityStore.getState().wasOffline).toBe(false);
    fireEvent.transitionEnd(banner()!);
    expect(banner()).toBeNull();
    stop();
  });

  it("a loss during the restored notice cancels its hide timer", async () => {
    const c = await load();
    const stop = c.startConnectivityListener();
    render(<c.ConnectivityBanner />);
    act(() => browserGoes(false));
    act(() => browserGoes(true));
    act(() => vi.advanceTimersByTime(1_500 + 1_000));
    act(() => browserGoes(false));
    act(() => vi.advanceTimersByTime(5_000));
    expect(banner()).toHaveAttribute("data-mode", "offline");
    expect(banner()).toHaveAttribute("data-shown", "true");
    stop();
  });

  it("shows at once when the page starts offline, in the UI language", async () => {
    onLine = false;
    const c = await load();
    c.i18n.useLocaleStore.getState().setLocale("es");
    render(<c.ConnectivityBanner />);
    act(() => vi.advanceTimersToNextFrame());
    expect(screen.getByRole("status")).toHaveTextContent("Conexión interrumpida");
  });
});
