// The stand-in's price alerts (the ones the assistant makes on the service) and their limits, per
// user, in one JSON file replaced atomically. Every user starts with four. An alert fires when its
// condition becomes true from one step of the alert rules' price path to the next, so a run fires
// the same alerts at the same steps; a fired alert stays triggered and unread until cancelled.
import { randomUUID } from "node:crypto";
import type { PriceAlert, PriceAlertCondition, PriceAlertLimits } from "../../web/alerts/types";
import { dayChangePercent, pathPrice } from "./alertsData";
import { findAsset } from "./assetCatalog";
import { dropUser, fail, isRecord, type Outcome, readUsersFile, writeUsersFile } from "./userData";

export const PRICE_ALERTS_DATA_FILE = "price-alerts.json";
export const PRICE_ALERT_LIMIT = 20;

export interface StoredPriceAlert extends PriceAlert {
  status: "ACTIVE" | "TRIGGERED";
  triggeredAt: string | null;
  createdAt: string;
}

/** Whether an alert's condition holds at a price. */
export function priceConditionHolds(
  alert: Pick<PriceAlert, "symbol" | "condition" | "threshold">,
  price: number,
) {
  switch (alert.condition) {
    case "ABOVE":
      return price > alert.threshold;
    case "BELOW":
      return price < alert.threshold;
    case "CHANGE_PCT_ABOVE":
    case "CHANGE_PCT_BELOW": {
      const change = dayChangePercent(alert.symbol, price);
      if (change === null) return false;
      return alert.condition === "CHANGE_PCT_ABOVE" ? change > alert.threshold : change < alert.threshold;
    }
  }
}

/** The cancel-many bodies: every triggered alert, every alert on a symbol, or all of them. */
export function bulkFilter(body: unknown): ((alert: StoredPriceAlert) => boolean) | null {
  if (!isRecord(body)) return null;
  const keys = Object.keys(body);
  if (keys.length === 0) return () => true;
  if (keys.length !== 1) return null;
  if (body.status === "TRIGGERED") return (alert) => alert.status === "TRIGGERED";
  if (typeof body.symbol === "string" && body.symbol.trim() !== "") {
    const symbol = body.symbol.trim().toUpperCase();
    return (alert) => alert.symbol === symbol;
  }
  return null;
}

export class PriceAlertsData {
  private readonly users: Record<string, StoredPriceAlert[]>;

  constructor(
    private readonly file: string,
    private readonly now: () => number = Date.now,
  ) {
    this.users = readUsersFile<StoredPriceAlert[]>(file, "price alerts");
  }

  /** Drops everything of a deleted account. */
  forget(userId: string): void {
    dropUser(this.users, userId, () => writeUsersFile(this.file, this.users));
  }

  private write(): void {
    writeUsersFile(this.file, this.users);
  }

  private alerts(userId: string): StoredPriceAlert[] {
    let alerts = this.users[userId];
    if (!alerts) {
      alerts = this.seed();
      this.users[userId] = alerts;
      this.write();
    }
    return alerts;
  }

  private seed(): StoredPriceAlert[] {
    const createdAt = new Date(this.now()).toISOString();
    const alert = (symbol: string, condition: PriceAlertCondition, threshold: number, note?: string) => ({
      id: `pa_${randomUUID()}`,
      symbol,
      assetType: findAsset(symbol)?.kind ?? "stock",
      condition,
      threshold,
      ...(note === undefined ? {} : { note }),
      status: "ACTIVE" as const,
      triggeredAt: null,
      createdAt,
    });
    return [
      alert("AAPL", "ABOVE", 200.5),
      // A second alert on one symbol, so the settings offer to cancel both at once.
      alert("AAPL", "BELOW", 150),
      alert("TSLA", "BELOW", 150, "Watch for a support break"),
      alert("NVDA", "CHANGE_PCT_ABOVE", 3),
      alert("BTC-USD", "CHANGE_PCT_BELOW", -5),
    ];
  }

  list(userId: string, status: string | null): Outcome<{ alerts: StoredPriceAlert[] }> {
    if (status !== null && status !== "triggered_unread") return fail(400, "status must be triggered_unread");
    const alerts = this.alerts(userId);
    return {
      ok: true,
      value: { alerts: status === null ? alerts : alerts.filter((a) => a.status === "TRIGGERED") },
    };
  }

  limits(userId: string): PriceAlertLimits {
    const activeCount = this.alerts(userId).filter((alert) => alert.status === "ACTIVE").length;
    return { isUnlimited: false, activeCount, limit: PRICE_ALERT_LIMIT };
  }

  remove(userId: string, id: string): Outcome<null> {
    const alerts = this.alerts(userId);
    const index = alerts.findIndex((alert) => alert.id === id);
    if (index < 0) return fail(404, "Price alert not found");
    alerts.splice(index, 1);
    this.write();
    return { ok: true, value: null };
  }

  removeMany(userId: string, body: unknown): Outcome<{ deleted: number }> {
    const matches = bulkFilter(body);
    if (!matches) return fail(400, 'body must be {status: "TRIGGERED"}, {symbol} or {}');
    const alerts = this.alerts(userId);
    const kept = alerts.filter((alert) => !matches(alert));
    const deleted = alerts.length - kept.length;
    this.users[userId] = kept;
    if (deleted > 0) this.write();
    return { ok: true, value: { deleted } };
  }

  private fireAlert(alert: StoredPriceAlert): void {
    alert.status = "TRIGGERED";
    alert.triggeredAt = new Date(this.now()).toISOString();
  }

  /** Fires one alert of any user now, whatever its condition; the alert after the firing. */
  fire(id: string): Outcome<{ alert: StoredPriceAlert }> {
    for (const alerts of Object.values(this.users)) {
      const alert = alerts.find((a) => a.id === id);
      if (!alert) continue;
      this.fireAlert(alert);
      this.write();
      return { ok: true, value: { alert } };
    }
    return fail(404, "Price alert not found");
  }

  /** The path moved from `step - 1` to `step`: active alerts whose condition became true fire. */
  check(step: number): string[] {
    const fired: string[] = [];
    for (const alerts of Object.values(this.users)) {
      for (const alert of alerts) {
        if (alert.status !== "ACTIVE") continue;
        const price = pathPrice(alert.symbol, step);
        const previous = pathPrice(alert.symbol, step - 1);
        if (price === null || previous === null) continue;
        if (!priceConditionHolds(alert, price) || priceConditionHolds(alert, previous)) continue;
        this.fireAlert(alert);
        fired.push(alert.id);
      }
    }
    if (fired.length > 0) this.write();
    return fired;
  }
}
