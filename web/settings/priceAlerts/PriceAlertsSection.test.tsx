import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { expect, it, vi } from "vitest";
import type { PriceAlertsApi } from "../../alerts/priceAlerts";
import type { PriceAlert } from "../../alerts/types";
import { PriceAlertsSection } from "./PriceAlertsSection";

const alert = (id: string, symbol: string, over: Partial<PriceAlert> = {}): PriceAlert => ({
  id,
  symbol,
  assetType: "stock",
  condition: "ABOVE",
  threshold: 200.5,
  ...over,
});

function fakeApi(list: PriceAlert[], triggered: PriceAlert[] = []) {
  let alerts = [...list];
  const api = {
    fetchPriceAlerts: vi.fn(async () => alerts),
    fetchTriggeredUnreadAlerts: vi.fn(async () => triggered),
    fetchPriceAlertLimits: vi.fn(async () => ({ isUnlimited: false, activeCount: alerts.length, limit: 10 })),
    deletePriceAlert: vi.fn(async (id: string) => {
      alerts = alerts.filter((a) => a.id !== id);
    }),
    deletePriceAlertsBulk: vi.fn(async (): Promise<unknown> => ({ deleted: 0 })),
  } satisfies PriceAlertsApi;
  return api;
}

const settle = () => act(async () => {});

it("two alerts on one symbol: one Cancel all 2 on the first of its rows only; the conditions read as sentences", async () => {
  const api = fakeApi([
    alert("a1", "AAPL"),
    alert("t1", "TSLA", { condition: "CHANGE_PCT_BELOW", threshold: 5, note: "Support" }),
    alert("a2", "AAPL", { condition: "BELOW", threshold: 150 }),
  ]);
  render(<PriceAlertsSection api={api} />);
  await settle();
  const rows = screen.getAllByTestId("price-alert-row");
  expect(rows.map((row) => within(row).queryByTestId("bulk-cancel-symbol-AAPL") !== null)).toEqual([
    true,
    false,
    false,
  ]);
  expect(screen.getByTestId("bulk-cancel-symbol-AAPL").textContent).toBe("Cancel all 2");
  expect(screen.queryByTestId("bulk-cancel-symbol-TSLA")).toBeNull();
  expect(rows.map((row) => row.textContent)).toEqual([
    "AAPLSTOCKCancel all 2crosses above $200.5",
    "TSLASTOCKdown more than 5% on the daySupport",
    "AAPLSTOCKdrops below $150",
  ]);
});

it("cancelling one alert drops its row and re-reads the limits", async () => {
  const api = fakeApi([alert("a1", "AAPL"), alert("n1", "NVDA")]);
  render(<PriceAlertsSection api={api} />);
  await settle();
  expect(screen.getByTestId("price-alert-limits").textContent).toBe("2/10 active");
  fireEvent.click(screen.getAllByRole("button", { name: "Cancel alert" })[0]!);
  await settle();
  expect(api.deletePriceAlert).toHaveBeenCalledWith("a1");
  expect(screen.getAllByTestId("price-alert-row")).toHaveLength(1);
  expect(screen.getByTestId("price-alert-limits").textContent).toBe("1/10 active");
  expect(api.fetchPriceAlerts).toHaveBeenCalledTimes(1);
});

it.each([
  ["the cancel fails", "deletePriceAlert", ["AAPL", "NVDA"], "Failed to cancel alert", "2/10 active"],
  ["the limits re-read fails after the cancel", "fetchPriceAlertLimits", ["NVDA"], null, null],
] as const)("when %s, the list stays and only a cancel failure is reported", async (_how, failing, symbols, shown, badge) => {
  const api = fakeApi([alert("a1", "AAPL"), alert("n1", "NVDA")]);
  render(<PriceAlertsSection api={api} />);
  await settle();
  const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
  api[failing].mockRejectedValueOnce(new Error(""));
  fireEvent.click(screen.getAllByRole("button", { name: "Cancel alert" })[0]!);
  await settle();
  expect(screen.getAllByTestId("price-alert-row").map((row) => row.textContent?.slice(0, 4))).toEqual(
    symbols,
  );
  expect(screen.queryByRole("alert")?.textContent ?? null).toBe(shown);
  expect(screen.queryByTestId("price-alert-limits")?.textContent ?? null).toBe(badge);
  expect(warn).toHaveBeenCalledTimes(shown ? 0 : 1);
  warn.mockRestore();
});

it.each([
  ["succeeds", null],
  ["fails", "Bulk refused"],
])("the symbol's bulk cancel closes its confirmation when it %s", async (_how, failure) => {
  const api = fakeApi([alert("a1", "AAPL"), alert("a2", "AAPL")]);
  if (failure) api.deletePriceAlertsBulk.mockRejectedValueOnce(new Error(failure));
  render(<PriceAlertsSection api={api} />);
  await settle();
  fireEvent.click(screen.getByTestId("bulk-cancel-symbol-AAPL"));
  expect(screen.getByTestId("bulk-cancel-confirm").textContent).toContain(
    "This will cancel 2 alerts on AAPL. The alerts will no longer fire.",
  );
  fireEvent.click(screen.getByTestId("bulk-cancel-confirm-button"));
  await settle();
  expect(api.deletePriceAlertsBulk).toHaveBeenCalledWith({ symbol: "AAPL" });
  expect(screen.queryByTestId("bulk-cancel-confirm")).toBeNull();
  expect(api.fetchPriceAlerts).toHaveBeenCalledTimes(failure ? 1 : 2);
  expect(screen.queryByRole("alert")?.textContent ?? null).toBe(failure);
});

it("the triggered bulk cancel sends the triggered status", async () => {
  const fired = alert("t1", "TSLA");
  const api = fakeApi([fired], [fired]);
  render(<PriceAlertsSection api={api} />);
  await settle();
  fireEvent.click(screen.getByTestId("bulk-cancel-triggered"));
  expect(screen.getByText("Cancel all triggered alerts?")).toBeTruthy();
  fireEvent.click(screen.getByTestId("bulk-cancel-confirm-button"));
  await settle();
  expect(api.deletePriceAlertsBulk).toHaveBeenCalledWith({ status: "TRIGGERED" });
});
