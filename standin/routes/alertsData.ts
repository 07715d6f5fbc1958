// The stand-in's alert rules, per user, in one JSON file replaced atomically so they survive a
// restart. Active rules are checked against a price path fixed by a seed: each check is one step
// of every symbol's path, so a run fires the same rules at the same steps.
import { randomUUID } from "node:crypto";
import {
  ALERT_OPERATORS,
  ALERT_RULE_STATUSES,
  type AlertOperator,
  type AlertRule,
  type AlertRuleLimits,
  type AlertRuleStatus,
} from "../../web/alerts/types";
import { findAsset } from "./assetCatalog";
import { hash } from "./chatData";
import {
  type Account,
  dropUser,
  fail,
  isRecord,
  type Outcome,
  readUsersFile,
  writeUsersFile,
} from "./userData";

export const ALERT_RULES_DATA_FILE = "alert-rules.json";
export const ALERT_RULE_LIMIT = 10;
export const MAX_MESSAGE_CHARS = 500;
const MAX_SYMBOL_CHARS = 20;
const PATH_SEED = "zuvo-alerts-1";
/** How far a path step may move a price from its catalogue level, as a fraction. */
const PATH_SPREAD = 0.01;

const OPERATORS: readonly string[] = ALERT_OPERATORS;
const STATUSES: readonly string[] = ALERT_RULE_STATUSES;

const round2 = (value: number) => Math.round(value * 100) / 100;

/** The price of a catalogue symbol at a step of its path; null for a symbol the catalogue lacks. */
export function pathPrice(symbol: string, step: number): number | null {
  const asset = findAsset(symbol);
  if (!asset) return null;
  const offset = ((hash(`${PATH_SEED}:${asset.symbol}:${step}`) % 2001) - 1000) / 1000;
  return asset.price * (1 + offset * PATH_SPREAD);
}

/** The day change in percent at a price, against the catalogue's previous close. */
export function dayChangePercent(symbol: string, price: number): number | null {
  const asset = findAsset(symbol);
  if (!asset) return null;
  const previousClose = asset.price / (1 + asset.changePercent / 100);
  return (price / previousClose - 1) * 100;
}

/** Whether a rule's condition holds at `price`, having been at `previous` one step before. */
export function conditionHolds(
  rule: Pick<AlertRule, "symbol" | "operator" | "threshold">,
  price: number,
  previous: number,
): boolean {
  const t = rule.threshold;
  switch (rule.operator) {
    case "GT":
      return price > t;
    case "LT":
      return price < t;
    case "CROSSES_UP":
      return previous < t && price >= t;
    case "CROSSES_DN":
      return previous > t && price <= t;
    case "CHANGE_GT":
    case "CHANGE_LT": {
      const change = dayChangePercent(rule.symbol, price);
      if (change === null) return false;
      return rule.operator === "CHANGE_GT" ? change > t : change < t;
    }
  }
}

function messageOf(value: unknown): Outcome<string | null> {
  if (value === undefined || value === null) return { ok: true, value: null };
  if (typeof value !== "string") return fail(400, "message must be a text");
  const trimmed = value.trim();
  if (trimmed.length > MAX_MESSAGE_CHARS)
    return fail(400, `message must be at most ${MAX_MESSAGE_CHARS} characters`);
  return { ok: true, value: trimmed === "" ? null : trimmed };
}

const isThreshold = (value: unknown): value is number =>
  typeof value === "number" && Number.isFinite(value) && Math.abs(value) < 1e12;

export class AlertRulesData {
  private readonly users: Record<string, AlertRule[]>;
  /** Path steps taken since the stand-in started. */
  private step = 0;

  constructor(
    private readonly file: string,
    private readonly now: () => number = Date.now,
  ) {
    this.users = readUsersFile<AlertRule[]>(file, "alert rules");
  }

  /** Drops everything of a deleted account. */
  forget(userId: string): void {
    dropUser(this.users, userId, () => writeUsersFile(this.file, this.users));
  }

  private write(): void {
    writeUsersFile(this.file, this.users);
  }

  /** The user's rules; a first visit of the demo account seeds four. */
  private rules(who: Account): AlertRule[] {
    let rules = this.users[who.id];
    if (!rules) {
      rules = who.demo ? this.demoRules(who.id) : [];
      this.users[who.id] = rules;
      if (who.demo) this.write();
    }
    return rules;
  }

  private newRule(
    userId: string,
    fields: Partial<AlertRule> & Pick<AlertRule, "symbol" | "operator" | "threshold">,
  ): AlertRule {
    const at = new Date(this.now()).toISOString();
    return {
      id: `ar_${randomUUID()}`,
      userId,
      message: null,
      status: "ACTIVE",
      lastPrice: null,
      triggeredAt: null,
      triggerCount: 0,
      deliverPush: true,
      deliverEmail: false,
      createdAt: at,
      updatedAt: at,
      ...fields,
    };
  }

  /** NVDA's level is the highest of its path's next four steps, so it fires within a minute. */
  private demoRules(userId: string): AlertRule[] {
    const ahead = [1, 2, 3, 4].map((n) => pathPrice("NVDA", this.step + n) ?? 0);
    const nvdaLevel = Math.floor(Math.max(...ahead) * 100) / 100 - 0.01;
    const aapl = findAsset("AAPL")?.price ?? 200;
    const msft = findAsset("MSFT")?.price ?? 400;
    return [
      this.newRule(userId, { symbol: "NVDA", operator: "GT", threshold: round2(nvdaLevel) }),
      this.newRule(userId, {
        symbol: "AAPL",
        operator: "LT",
        threshold: round2(aapl * 0.9),
        message: "Buy zone: add to the position",
      }),
      this.newRule(userId, { symbol: "BTC-USD", operator: "CHANGE_GT", threshold: 8 }),
      this.newRule(userId, {
        symbol: "MSFT",
        operator: "GT",
        threshold: round2(msft * 1.1),
        status: "PAUSED",
      }),
    ];
  }

  private find(who: Account, id: string): AlertRule | undefined {
    return this.rules(who).find((rule) => rule.id === id);
  }

  list(who: Account, status: string | null, symbol: string | null): Outcome<{ rules: AlertRule[] }> {
    if (status !== null && !STATUSES.includes(status)) {
      return fail(400, `status must be one of ${STATUSES.join(", ")}`);
    }
    const wanted = symbol?.trim().toUpperCase() || null;
    const rules = this.rules(who).filter(
      (rule) =>
        (status === null ? rule.status !== "ARCHIVED" : rule.status === status) &&
        (wanted === null || rule.symbol === wanted),
    );
    return { ok: true, value: { rules } };
  }

  get(who: Account, id: string): Outcome<{ rule: AlertRule }> {
    const rule = this.find(who, id);
    return rule ? { ok: true, value: { rule } } : fail(404, "Alert rule not found");
  }

  limits(who: Account): AlertRuleLimits {
    const activeCount = this.rules(who).filter((rule) => rule.status !== "ARCHIVED").length;
    return {
      isUnlimited: false,
      remaining: Math.max(0, ALERT_RULE_LIMIT - activeCount),
      activeCount,
      limit: ALERT_RULE_LIMIT,
    };
  }

  create(who: Account, body: unknown): Outcome<{ rule: AlertRule }> {
    if (!isRecord(body)) return fail(400, "body must be an alert rule");
    const { symbol, operator, threshold, deliverPush, deliverEmail } = body;
    if (typeof symbol !== "string" || symbol.trim() === "" || symbol.trim().length > MAX_SYMBOL_CHARS) {
      return fail(400, "symbol is required");
    }
    if (typeof operator !== "string" || !OPERATORS.includes(operator)) {
      return fail(400, `operator must be one of ${OPERATORS.join(", ")}`);
    }
    if (!isThreshold(threshold)) return fail(400, "threshold must be a number");
    const message = messageOf(body.message);
    if (!message.ok) return message;
    if (deliverPush !== undefined && typeof deliverPush !== "boolean")
      return fail(400, "deliverPush must be true or false");
    if (deliverEmail !== undefined && typeof deliverEmail !== "boolean")
      return fail(400, "deliverEmail must be true or false");
    if (this.limits(who).remaining === 0) {
      return fail(403, `Alert limit reached: at most ${ALERT_RULE_LIMIT} alert rules`);
    }
    const rule = this.newRule(who.id, {
      symbol: symbol.trim().toUpperCase(),
      operator: operator as AlertOperator,
      threshold,
      message: message.value,
      deliverPush: deliverPush ?? true,
      deliverEmail: deliverEmail ?? false,
    });
    this.rules(who).push(rule);
    this.write();
    return { ok: true, value: { rule } };
  }

  update(who: Account, id: string, body: unknown): Outcome<{ rule: AlertRule }> {
    const rule = this.find(who, id);
    if (!rule) return fail(404, "Alert rule not found");
    if (!isRecord(body)) return fail(400, "body must be an alert rule change");
    const next = { ...rule };
    if (body.threshold !== undefined && body.threshold !== null) {
      if (!isThreshold(body.threshold)) return fail(400, "threshold must be a number");
      next.threshold = body.threshold;
    }
    if (body.status !== undefined) {
      if (typeof body.status !== "string" || !STATUSES.includes(body.status)) {
        return fail(400, `status must be one of ${STATUSES.join(", ")}`);
      }
      next.status = body.status as AlertRuleStatus;
    }
    if ("message" in body) {
      const message = messageOf(body.message);
      if (!message.ok) return message;
      next.message = message.value;
    }
    for (const flag of ["deliverPush", "deliverEmail"] as const) {
      if (body[flag] === undefined) continue;
      if (typeof body[flag] !== "boolean") return fail(400, `${flag} must be true or false`);
      next[flag] = body[flag];
    }
    next.updatedAt = new Date(this.now()).toISOString();
    Object.assign(rule, next);
    this.write();
    return { ok: true, value: { rule } };
  }

  remove(who: Account, id: string): Outcome<null> {
    const rules = this.rules(who);
    const index = rules.findIndex((rule) => rule.id === id);
    if (index < 0) return fail(404, "Alert rule not found");
    rules.splice(index, 1);
    this.write();
    return { ok: true, value: null };
  }

  private fireRule(rule: AlertRule, price: number | null): void {
    const at = new Date(this.now()).toISOString();
    rule.status = "TRIGGERED";
    rule.triggerCount += 1;
    rule.triggeredAt = at;
    rule.updatedAt = at;
    if (price !== null) rule.lastPrice = round2(price);
  }

  /** Fires one rule of any user now, whatever its condition; the rule after the firing. */
  fire(id: string): Outcome<{ rule: AlertRule }> {
    for (const rules of Object.values(this.users)) {
      const rule = rules.find((r) => r.id === id);
      if (!rule) continue;
      if (rule.status === "ARCHIVED") return fail(409, "Alert rule is archived");
      this.fireRule(rule, pathPrice(rule.symbol, this.step));
      this.write();
      return { ok: true, value: { rule } };
    }
    return fail(404, "Alert rule not found");
  }

  /** Path steps taken since the stand-in started. */
  get pathStep(): number {
    return this.step;
  }

  /**
   * Adds rules that fired at chosen times to a user: one yesterday, two at one same time today and
   * one whose firing time does not parse; the rules added.
   */
  seedFired(who: Account): AlertRule[] {
    const userId = who.id;
    const now = this.now();
    const day = 86_400_000;
    // A minute ago, but never at or before the day's start.
    const today = new Date(Math.max(Math.floor(now / day) * day + 1, now - 60_000)).toISOString();
    const fired = (symbol: string, threshold: number, triggeredAt: string, createdAgoMs: number) => {
      const created = new Date(now - createdAgoMs).toISOString();
      return this.newRule(userId, {
        symbol,
        operator: "GT",
        threshold,
        status: "TRIGGERED",
        triggeredAt,
        triggerCount: 1,
        lastPrice: threshold + 1,
        createdAt: created,
        updatedAt: created,
      });
    };
    const added = [
      fired("AMD", 150, new Date(now - day).toISOString(), 2 * day),
      fired("META", 500, today, 3 * day),
      fired("AMZN", 180, today, 3 * day),
      fired("NFLX", 600, "not a time", 4 * day),
    ];
    this.rules(who).push(...added);
    this.write();
    return added;
  }

  /** One step of the price path: every active rule whose condition holds fires; the ids that fired. */
  check(): string[] {
    const previousStep = this.step;
    this.step += 1;
    const firedIds: string[] = [];
    for (const rules of Object.values(this.users)) {
      for (const rule of rules) {
        if (rule.status !== "ACTIVE") continue;
        const price = pathPrice(rule.symbol, this.step);
        const previous = pathPrice(rule.symbol, previousStep);
        if (price === null || previous === null || !conditionHolds(rule, price, previous)) continue;
        this.fireRule(rule, price);
        firedIds.push(rule.id);
      }
    }
    if (firedIds.length > 0) this.write();
    return firedIds;
  }
}
