// Analytics routes of the stand-in: usage-event batches and session pings are accepted (tests
// read them from the request log), each user's analytics opt-out is kept in
// <dataDir>/analytics.json and each user's sign-up attribution and installation ids in
// <dataDir>/attribution.json, so they survive a restart.
import { join } from "node:path";
import type { Router } from "../router";
import { bearerAccount, dropUser, isRecord, readUsersFile, refuse, writeUsersFile } from "./userData";

export const ANALYTICS_DATA_FILE = "analytics.json";
export const ATTRIBUTION_DATA_FILE = "attribution.json";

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

  /** Drops everything of a deleted account. */
  forget(userId: string): void {
    dropUser(this.users, userId, () => writeUsersFile(this.file, this.users));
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

export interface StoredAttribution {
  /** The first sign-up report the service accepted for this user. */
  signup?: Record<string, string>;
  /** Installation ids of the cloud analytics, by platform. */
  instanceIds?: Record<string, string>;
}

export class AttributionData {
  private users: Record<string, StoredAttribution>;

  constructor(private readonly file: string) {
    this.users = readUsersFile<StoredAttribution>(file, "attribution");
  }

  /** Drops everything of a deleted account. */
  forget(userId: string): void {
    dropUser(this.users, userId, () => writeUsersFile(this.file, this.users));
  }

  of(userId: string): StoredAttribution {
    return this.users[userId] ?? {};
  }

  update(userId: string, change: (current: StoredAttribution) => StoredAttribution): void {
    const next = { ...this.users, [userId]: change(this.of(userId)) };
    writeUsersFile(this.file, next);
    this.users = next;
  }
}

const textFields = (body: Record<string, unknown>): Record<string, string> =>
  Object.fromEntries(
    Object.entries(body).filter((entry): entry is [string, string] => typeof entry[1] === "string"),
  );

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

  const attribution = new AttributionData(join(router.dataDir, ATTRIBUTION_DATA_FILE));
  router.onUserDeleted((id) => {
    data.forget(id);
    attribution.forget(id);
  });

  // Signed in or not; the bearer, when sent, only says who.
  router.post("/sessions/ping", (context) => {
    const body = context.json();
    if (!isRecord(body) || typeof body.deviceId !== "string" || body.deviceId === "") {
      return refuse(context, 400, "deviceId is required");
    }
    context.sendJson(200, { ok: true });
  });

  router.post("/attribution/signup", (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const body = context.json();
    if (!isRecord(body) || typeof body.acquisitionSource !== "string" || body.acquisitionSource === "") {
      return refuse(context, 400, "acquisitionSource is required");
    }
    const known = attribution.of(who.id).signup;
    if (!known) attribution.update(who.id, (current) => ({ ...current, signup: textFields(body) }));
    context.sendJson(200, { recorded: !known });
  });

  // A download page's token names the campaign that brought the installation; without one there is no match.
  router.post("/attribution/claim", (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const body = context.json();
    if (!isRecord(body) || !isRecord(body.fingerprint))
      return refuse(context, 400, "fingerprint is required");
    if (typeof body.token !== "string") {
      return context.sendJson(200, { matched: false, acquisitionSource: null });
    }
    context.sendJson(200, {
      matched: true,
      acquisitionSource: "download_page",
      acquisitionMedium: "website",
      acquisitionCampaign: body.token.startsWith("camp-") ? body.token.slice(5) : null,
    });
  });

  router.post("/analytics/firebase-instance-id", (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const body = context.json();
    if (!isRecord(body) || typeof body.appInstanceId !== "string" || typeof body.platform !== "string") {
      return refuse(context, 400, "appInstanceId and platform are required");
    }
    const { appInstanceId, platform } = body;
    attribution.update(who.id, (current) => ({
      ...current,
      instanceIds: { ...current.instanceIds, [platform]: appInstanceId },
    }));
    context.sendJson(200, { ok: true });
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
