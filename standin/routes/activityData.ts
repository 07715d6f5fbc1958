// The AI activity history of each user: seeded reads and decisions, plus one item for every data
// read of a streamed answer. Kept in memory; a reset of the stand-in empties it.
import { perRouter } from "./perRouter";

export interface StandinActivity {
  id: string;
  source: string;
  kind: "reading" | "decision";
  category: string;
  ticker?: string;
  verb: string;
  icon: string;
  status: string;
  occurredAt: string;
  seen: boolean;
  toolCallId?: string;
  detail?: {
    stanceLabel: string;
    action: string;
    thesis: string;
    signals: { name: string; value: string; source: string }[];
    riskFactors: string[];
    guardFailures: string[];
  };
  outputPreview?: string;
}

export const SEEDED_ACTIVITY_ITEMS = 75;
/** Seeded items this many minutes apart, the newest this long before the seeding. */
const SEED_STEP_MINUTES = 17;
const SEED_UNSEEN = 5;
const TICKERS = ["NVDA", "AAPL", "MSFT", "TSLA", "AMD", "SPY"];
const ACTIONS = ["BUY", "SELL", "HOLD", "SKIP", "VETOED"];

const pad = (n: number) => String(n).padStart(3, "0");

/** `count` deterministic items ending `now`, newest first; every third is a decision. */
export function seedActivity(count: number, now: number): StandinActivity[] {
  return Array.from({ length: count }, (_, i) => {
    const ticker = TICKERS[i % TICKERS.length]!;
    const occurredAt = new Date(now - (i + 1) * SEED_STEP_MINUTES * 60_000).toISOString();
    const base = { id: `act-${pad(count - i)}`, ticker, occurredAt, seen: i >= SEED_UNSEEN };
    if (i % 3 === 2) {
      const action = ACTIONS[i % ACTIONS.length]!;
      return {
        ...base,
        source: "agent",
        kind: "decision" as const,
        category: "DECISION",
        verb: `Decided ${action} on ${ticker}`,
        icon: "flag",
        status: action === "VETOED" ? "vetoed" : "done",
        detail: {
          stanceLabel: `${action} ${ticker}`,
          action,
          thesis: `${ticker} held its trend on rising volume.`,
          signals: [{ name: "RSI", value: String(40 + (i % 30)), source: "daily bars" }],
          riskFactors: ["Earnings within two weeks"],
          guardFailures: action === "VETOED" ? ["Position size above the limit"] : [],
        },
      };
    }
    return {
      ...base,
      source: "chat",
      kind: "reading" as const,
      category: "PRICE",
      verb: `Read the ${ticker} quote`,
      icon: "activity",
      status: "done",
      outputPreview: JSON.stringify({ symbol: ticker, price: 100 + i }),
    };
  });
}

/** The category and icon the stand-in files a streamed tool's read under. */
function kindOfTool(tool: string): { category: string; icon: string } {
  if (tool.includes("search")) return { category: "NEWS", icon: "globe" };
  if (tool.includes("price") || tool.includes("quote")) return { category: "PRICE", icon: "activity" };
  return { category: "GENERIC", icon: "activity" };
}

export class ActivityBook {
  private readonly users = new Map<string, StandinActivity[]>();
  private liveCount = 0;

  constructor(private readonly now: () => number = Date.now) {}

  itemsOf(userId: string): StandinActivity[] {
    let items = this.users.get(userId);
    if (!items) {
      items = seedActivity(SEEDED_ACTIVITY_ITEMS, this.now());
      this.users.set(userId, items);
    }
    return items;
  }

  /** Replaces a user's history with `count` seeded items. */
  seed(userId: string, count: number): void {
    this.users.set(userId, seedActivity(count, this.now()));
  }

  /** One page, newest first, after the item named by `before` (the previous page's cursor). */
  page(
    userId: string,
    before: string | null,
    limit: number,
  ): { items: StandinActivity[]; nextCursor: string | null } {
    const items = this.sorted(userId);
    let start = 0;
    if (before !== null) {
      const at = items.findIndex((i) => i.id === before);
      start = at < 0 ? items.length : at + 1;
    }
    const slice = items.slice(start, start + limit);
    const more = start + limit < items.length;
    return {
      items: slice.map(({ detail: _d, outputPreview: _o, ...listed }) => listed),
      nextCursor: more && slice.length > 0 ? slice[slice.length - 1]!.id : null,
    };
  }

  find(userId: string, id: string): StandinActivity | undefined {
    return this.itemsOf(userId).find((i) => i.id === id);
  }

  unseen(userId: string): number {
    return this.itemsOf(userId).filter((i) => !i.seen).length;
  }

  /** A streamed tool step as the service files it: its own verb, a second after the step ran. */
  recordToolStep(
    userId: string,
    step: { tool: string; displayName?: string; toolCallId: string; symbol?: string; preview?: string },
  ): StandinActivity {
    const items = this.itemsOf(userId);
    const existing = items.find((i) => i.toolCallId === step.toolCallId);
    if (existing) return existing;
    const { category, icon } = kindOfTool(step.tool);
    const item: StandinActivity = {
      id: `act-live-${pad(++this.liveCount)}`,
      source: "chat",
      kind: "reading",
      category,
      ...(step.symbol ? { ticker: step.symbol.toUpperCase() } : {}),
      verb: `Checked ${step.displayName ?? step.tool}`,
      icon,
      status: "done",
      occurredAt: new Date(this.now() + 1000).toISOString(),
      seen: false,
      toolCallId: step.toolCallId,
      ...(step.preview ? { outputPreview: step.preview } : {}),
    };
    items.push(item);
    return item;
  }

  clear(): void {
    this.users.clear();
    this.liveCount = 0;
  }

  forget(userId: string): void {
    this.users.delete(userId);
  }

  private sorted(userId: string): StandinActivity[] {
    return this.itemsOf(userId)
      .slice()
      .sort((a, b) =>
        a.occurredAt === b.occurredAt ? (a.id < b.id ? 1 : -1) : a.occurredAt < b.occurredAt ? 1 : -1,
      );
  }
}

/** The activity book of a router, shared by the chat routes (that add to it) and the activity routes. */
export const activityBookOf = perRouter(() => new ActivityBook());
