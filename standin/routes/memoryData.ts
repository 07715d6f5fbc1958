// The AI's memory facts about each user, in one JSON file replaced atomically so they survive a
// restart. The demo account starts with one fact of each type.
import { randomUUID } from "node:crypto";
import {
  type Account,
  dropUser,
  fail,
  isRecord,
  type Outcome,
  readUsersFile,
  writeUsersFile,
} from "./userData";

export const MEMORY_DATA_FILE = "memory.json";
export const MEMORY_FACT_TYPES = [
  "position",
  "goal",
  "preference",
  "opinion",
  "decision",
  "context",
] as const;

export interface StoredFact {
  id: string;
  type: string;
  content: string;
  symbols: string[];
  recordedAt: string;
}

export interface InjectionResult {
  injected: number;
  reasons: { duplicate: number; malformed: number };
}

function demoFacts(now: number): StoredFact[] {
  const at = (daysAgo: number) => new Date(now - daysAgo * 86_400_000).toISOString();
  const fact = (type: string, content: string, symbols: string[], daysAgo: number): StoredFact => ({
    id: randomUUID(),
    type,
    content,
    symbols,
    recordedAt: at(daysAgo),
  });
  return [
    fact("position", "Holds 40 shares of AAPL bought around 172", ["AAPL"], 30),
    fact("goal", "Saving for a house deposit within three years", [], 21),
    fact("preference", "Prefers short answers with a table of the key numbers", [], 14),
    fact("opinion", "Thinks NVDA is priced for perfection", ["NVDA"], 9),
    fact("decision", "Decided to trim TSLA if it closes below its 200-day average", ["TSLA"], 4),
    fact("context", "Works in healthcare and follows biotech closely", [], 2),
  ];
}

/** The fact's parts kept on injection, or null when it is malformed. */
function factOf(value: unknown): Omit<StoredFact, "recordedAt"> | null {
  if (!isRecord(value)) return null;
  const { id, type, content, symbols } = value;
  if (typeof type !== "string" || !(MEMORY_FACT_TYPES as readonly string[]).includes(type)) return null;
  if (typeof content !== "string" || content.trim() === "") return null;
  if (!Array.isArray(symbols) || !symbols.every((s) => typeof s === "string")) return null;
  return { id: typeof id === "string" && id !== "" ? id : randomUUID(), type, content, symbols };
}

export class MemoryData {
  private readonly users: Record<string, StoredFact[]>;

  constructor(
    private readonly file: string,
    private readonly now: () => number = Date.now,
  ) {
    this.users = readUsersFile<StoredFact[]>(file, "memory");
  }

  /** Drops everything of a deleted account. */
  forget(userId: string): void {
    dropUser(this.users, userId, () => writeUsersFile(this.file, this.users));
  }

  private facts(who: Account): StoredFact[] {
    let facts = this.users[who.id];
    if (!facts) {
      facts = who.demo ? demoFacts(this.now()) : [];
      this.users[who.id] = facts;
      if (who.demo) this.write();
    }
    return facts;
  }

  private write(): void {
    writeUsersFile(this.file, this.users);
  }

  list(who: Account): { facts: StoredFact[] } {
    return { facts: this.facts(who) };
  }

  clear(who: Account): Outcome<null> {
    this.users[who.id] = [];
    this.write();
    return { ok: true, value: null };
  }

  /** Adds the facts that are well formed and not already known (same type and content). */
  inject(who: Account, body: unknown): Outcome<InjectionResult> {
    if (!isRecord(body) || !Array.isArray(body.facts)) return fail(400, "facts must be a list");
    const facts = this.facts(who);
    const known = new Set(facts.map((f) => `${f.type}\u0000${f.content}`));
    const ids = new Set(facts.map((f) => f.id));
    const result: InjectionResult = { injected: 0, reasons: { duplicate: 0, malformed: 0 } };
    const recordedAt = new Date(this.now()).toISOString();
    for (const raw of body.facts) {
      const fact = factOf(raw);
      if (!fact) {
        result.reasons.malformed += 1;
        continue;
      }
      const key = `${fact.type}\u0000${fact.content}`;
      if (known.has(key)) {
        result.reasons.duplicate += 1;
        continue;
      }
      known.add(key);
      const id = ids.has(fact.id) ? randomUUID() : fact.id;
      ids.add(id);
      facts.push({ ...fact, id, recordedAt });
      result.injected += 1;
    }
    this.write();
    return { ok: true, value: result };
  }

  /** Forgets one fact; an unknown id is 404. */
  deleteOne(who: Account, id: string): Outcome<null> {
    const facts = this.facts(who);
    const index = facts.findIndex((f) => f.id === id);
    if (index < 0) return fail(404, "fact not found");
    facts.splice(index, 1);
    this.write();
    return { ok: true, value: null };
  }

  /**
   * Forgets the facts of a type and/or naming a symbol (ignoring case). With `failOne` the last
   * match stays, as when an upstream delete fails: fewer deleted than attempted.
   */
  deleteMatching(
    who: Account,
    body: unknown,
    failOne = false,
  ): Outcome<{ deleted: number; attempted: number }> {
    if (!isRecord(body)) return fail(400, "body must be an object");
    const { type, symbol } = body;
    if (type !== undefined && !(MEMORY_FACT_TYPES as readonly unknown[]).includes(type))
      return fail(400, `type must be one of ${MEMORY_FACT_TYPES.join(", ")}`);
    if (symbol !== undefined && (typeof symbol !== "string" || symbol.trim() === ""))
      return fail(400, "symbol must be a non-empty text");
    if (type === undefined && symbol === undefined) return fail(400, "type or symbol is required");
    const wanted = typeof symbol === "string" ? symbol.trim().toUpperCase() : null;
    const facts = this.facts(who);
    const matches = facts.filter(
      (f) =>
        (type === undefined || f.type === type) &&
        (wanted === null || f.symbols.some((s) => s.toUpperCase() === wanted)),
    );
    const removed = new Set(failOne ? matches.slice(0, -1) : matches);
    this.users[who.id] = facts.filter((f) => !removed.has(f));
    this.write();
    return { ok: true, value: { deleted: removed.size, attempted: matches.length } };
  }

  replace(who: Account, body: unknown): Outcome<InjectionResult> {
    if (!isRecord(body) || !Array.isArray(body.facts)) return fail(400, "facts must be a list");
    this.users[who.id] = [];
    return this.inject(who, body);
  }
}
