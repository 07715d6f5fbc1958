// The stand-in's notification inbox, per user, in one JSON file replaced atomically. Every user
// starts with five messages of three categories, two of them read.
import { randomUUID } from "node:crypto";
import type { InboxAnswer, InboxNotification } from "../../web/alerts/types";
import { dropUser, isRecord, type Outcome, readUsersFile, writeUsersFile } from "./userData";

export const INBOX_DATA_FILE = "inbox.json";

export class InboxData {
  private readonly users: Record<string, InboxNotification[]>;

  constructor(
    private readonly file: string,
    private readonly now: () => number = Date.now,
  ) {
    this.users = readUsersFile<InboxNotification[]>(file, "inbox");
  }

  /** Drops everything of a deleted account. */
  forget(userId: string): void {
    dropUser(this.users, userId, () => writeUsersFile(this.file, this.users));
  }

  private items(userId: string): InboxNotification[] {
    let items = this.users[userId];
    if (!items) {
      items = this.seed();
      this.users[userId] = items;
      writeUsersFile(this.file, this.users);
    }
    return items;
  }

  private seed(): InboxNotification[] {
    const readAt = new Date(this.now() - 86_400_000).toISOString();
    const item = (category: string, title: string, body: string, read: boolean, symbol?: string) => ({
      id: `nt_${randomUUID()}`,
      category,
      ...(symbol === undefined ? {} : { symbol }),
      title,
      body,
      readAt: read ? readAt : null,
    });
    return [
      item("price_alert", "NVDA up — alert triggered", "NVDA up more than 3% on the day", false, "NVDA"),
      item(
        "news",
        "AAPL earnings date set",
        "Apple reports its quarter after the close on Thursday.",
        false,
        "AAPL",
      ),
      item(
        "system",
        "Your weekly summary is ready",
        "Open the dashboard to see how your watchlist moved.",
        false,
      ),
      item("price_alert", "TSLA down — alert triggered", "Watch for a support break", true, "TSLA"),
      item("news", "Fed minutes out", "The minutes of the last meeting were published at 14:00 ET.", true),
    ];
  }

  read(userId: string): InboxAnswer {
    const items = this.items(userId);
    return { items, unreadCount: items.filter((item) => item.readAt === null).length };
  }

  markAllRead(userId: string, body: unknown): Outcome<{ updated: number }> {
    if (!isRecord(body) || body.all !== true)
      return { ok: false, status: 400, message: "body must be {all: true}" };
    const at = new Date(this.now()).toISOString();
    let updated = 0;
    for (const item of this.items(userId)) {
      if (item.readAt !== null) continue;
      item.readAt = at;
      updated += 1;
    }
    if (updated > 0) writeUsersFile(this.file, this.users);
    return { ok: true, value: { updated } };
  }
}
