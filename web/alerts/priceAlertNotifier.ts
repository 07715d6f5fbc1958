// The price-alert notifier: while a token is held, a check 30 s after the start and 30 s after each
// check finished; every alert fired on the service that this page has not seen yet is notified
// once. The seen ids outlive a loop, so a new token never notifies an alert again.
import { useEffect, useRef } from "react";
import { ApiError } from "../session/api";
import { priceAlertNotificationText } from "./priceAlerts";
import type { PriceAlert } from "./types";

export const PRICE_ALERT_CHECK_MS = 30_000;

export interface PriceAlertLoopDeps {
  fetchTriggered(): Promise<PriceAlert[]>;
  /** Posts a desktop notification; quietly does nothing without permission. */
  send(title: string, body: string): Promise<unknown>;
}

const isUnauthorized = (error: unknown) => error instanceof ApiError && error.status === 401;

/** Starts one loop; the returned function stops it and drops an answer still on its way. */
export function startPriceAlertLoop(deps: PriceAlertLoopDeps, seen: Set<string>): () => void {
  let stopped = false;
  let timer: ReturnType<typeof setTimeout> | null = null;

  const schedule = () => {
    timer = setTimeout(() => {
      timer = null;
      void check();
    }, PRICE_ALERT_CHECK_MS);
  };

  async function check(): Promise<void> {
    let alerts: PriceAlert[];
    try {
      alerts = await deps.fetchTriggered();
    } catch (error) {
      if (stopped || isUnauthorized(error)) return;
      schedule();
      return;
    }
    if (stopped) return;
    for (const alert of alerts) {
      if (seen.has(alert.id)) continue;
      seen.add(alert.id);
      const { title, body } = priceAlertNotificationText(alert);
      try {
        deps.send(title, body).catch(() => {});
      } catch {
        // A send that fails at once loses nothing: the alert stays seen.
      }
    }
    schedule();
  }

  schedule();
  return () => {
    stopped = true;
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
}

/** Runs the loop while `token` is set and restarts it with a fresh wait whenever it changes. */
export function usePriceAlertLoop(token: string | null, deps: PriceAlertLoopDeps): void {
  const seen = useRef<Set<string>>(new Set());
  useEffect(() => {
    if (token === null) return;
    return startPriceAlertLoop(deps, seen.current);
  }, [token, deps]);
}
