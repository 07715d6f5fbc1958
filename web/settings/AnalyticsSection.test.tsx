// The analytics switch against the page's real tracker, with the page's fetch recording what is
// posted.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { configureApiAuth } from "../session/api";
import { ANALYTICS_OPT_OUT_KEY, analytics } from "../telemetry";
import { AnalyticsSection } from "./AnalyticsSection";

interface Posted {
  path: string;
  body: { events?: { event: string; metadata: Record<string, unknown> }[]; optedOut?: boolean };
}

let posted: Posted[];

// Switching analytics on again starts the product library, whose start would run on past the
// file's page: a client that does nothing stands in for it.
vi.mock("posthog-js", () => {
  const client: object = new Proxy({}, { get: () => () => client });
  return { default: { init: () => client } };
});

beforeEach(() => {
  vi.useFakeTimers();
  posted = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit) => {
      posted.push({ path: new URL(url).pathname, body: JSON.parse(String(init.body)) });
      return new Response("{}");
    }),
  );
  configureApiAuth({
    getAccessToken: () => "access-1",
    getRefreshToken: () => null,
    onTokenRefreshed: async () => {},
    onAuthFailed: () => {},
  });
});

afterEach(() => {
  analytics.setEnabled(true);
  analytics.flush();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

const events = () => posted.flatMap((p) => p.body.events ?? []).map((e) => [e.event, e.metadata]);
const settingChanges = () =>
  events()
    .filter(([name]) => name === "settings.changed")
    .map(([, meta]) => (meta as Record<string, unknown>).value);

const radio = (name: string) => screen.getByRole("radio", { name });

it("Off sends its own event, then the opt-out, and nothing after", async () => {
  render(<AnalyticsSection />);
  expect(radio("On")).toBeChecked();
  analytics.track("app_open");
  fireEvent.click(radio("Off"));
  expect(radio("Off")).toBeChecked();
  await act(() => vi.advanceTimersByTimeAsync(0));

  expect(posted.map((p) => p.path)).toEqual(["/analytics/event", "/analytics/opt-out"]);
  const batch = posted[0]!.body.events!;
  expect(batch.map((e) => e.event)).toEqual(["app_open", "settings.changed"]);
  expect(batch[1]!.metadata).toMatchObject({
    surface: "settings",
    action: "changed",
    key: "analytics_enabled",
  });
  expect(batch[1]!.metadata.value).toBe(false);
  expect(posted[1]!.body).toEqual({ optedOut: true });
  expect(localStorage.getItem(ANALYTICS_OPT_OUT_KEY)).toBe("true");

  analytics.track("watchlist_asset_added");
  fireEvent.click(radio("Off"));
  window.dispatchEvent(new Event("blur"));
  analytics.flushSync();
  await act(() => vi.advanceTimersByTimeAsync(30_000));
  expect(posted).toHaveLength(2);
});

it("On switches tracking back on before its event, so the event is recorded", async () => {
  analytics.setEnabled(false);
  await vi.advanceTimersByTimeAsync(0);
  posted.length = 0;
  render(<AnalyticsSection />);
  expect(radio("Off")).toBeChecked();
  fireEvent.click(radio("On"));
  analytics.flushSync();
  await act(() => vi.advanceTimersByTimeAsync(0));
  expect(posted.find((p) => p.path === "/analytics/opt-out")?.body).toEqual({ optedOut: false });
  expect(settingChanges()).toEqual([true]);
  expect(localStorage.getItem(ANALYTICS_OPT_OUT_KEY)).toBeNull();

  // Choosing the state it is already in sends nothing.
  fireEvent.click(radio("On"));
  analytics.flushSync();
  await act(() => vi.advanceTimersByTimeAsync(0));
  expect(settingChanges()).toEqual([true]);
});
