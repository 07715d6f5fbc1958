// Analytics routes of the stand-in: usage-event batches are accepted (tests read them from the
// request log), and each user's analytics opt-out is kept in <dataDir>/analytics.json so it
// survives a restart.
import { join } from "node:path";
import type { Router } from "../router";
import { bearerAccount, isRecord, readUsersFile, refuse, writeUsersFile } from "./userData";

export const ANALYTICS_DATA_FILE = "analytics.json";

interface StoredOptOut {
  optedOut: boolean;
  /** ISO 8601 time of the last change. */
  updatedAt: string;
}

export class AnalyticsData {
  private users: Record<string, StoredOptOut>;

  constructor(private readonly file: string) {
    this.users = readUsersFile<StoredOptOut>(file, "analytics");
  }

  optedOut(userId: string): boolean {
    return this.users[userId]?.optedOut === true;
  }

  setOptedOut(userId: string, optedOut: boolean): void {
    const next = { ...this.users, [userId]: { optedOut, updatedAt: new Date().toISOString() } };
    writeUsersFile(this.file, next);
    this.users = next;
  }
}

/** How many events a body carries: a batch {events}, or one event {event, metadata?}; null when neither. */
export function eventCount(body: unknown): number | null {
  if (!isRecord(body)) return null;
  if (Array.isArray(body.events)) {
    return body.events.every((e) => isRecord(e) && typeof e.event === "string") ? body.events.length : null;
  }
  return typeof body.event === "string" ? 1 : null;
}

export function register(router: Router): void {
  const data = new AnalyticsData(join(router.dataDir, ANALYTICS_DATA_FILE));

  router.post("/analytics/event", (context) => {
    const count = eventCount(context.json());
    if (count === null) return refuse(context, 400, "events must be a list of events with a name each");
    context.sendJson(200, { accepted: count });
  });

  router.post("/analytics/opt-out", (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const body = context.json();
    if (!isRecord(body) || typeof body.optedOut !== "boolean") {
      return refuse(context, 400, "optedOut must be true or false");
    }
    data.setOptedOut(who.id, body.optedOut);
    context.sendJson(200, { optedOut: body.optedOut });
  });
}
