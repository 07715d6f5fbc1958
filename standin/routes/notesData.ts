// The stand-in's asset notes, per user, in one JSON file replaced atomically so they survive a
// restart. Lists come pinned first, then newest `updatedAt`.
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

export const NOTES_DATA_FILE = "notes.json";
export const NOTE_MAX_CHARS = 16_384;
const MAX_LIST_LIMIT = 100;

export interface StoredNote {
  id: string;
  symbol: string;
  content: string;
  pinned: boolean;
  createdAt: string;
  updatedAt: string;
}

function demoNotes(now: number): StoredNote[] {
  const at = (minutesAgo: number) => new Date(now - minutesAgo * 60_000).toISOString();
  const note = (content: string, pinned: boolean, minutesAgo: number): StoredNote => ({
    id: randomUUID(),
    symbol: "AAPL",
    content,
    pinned,
    createdAt: at(minutesAgo),
    updatedAt: at(minutesAgo),
  });
  return [
    note("**Thesis:** services margin keeps expanding; watch the 200-day average.", true, 300),
    note(
      "| Level | Why |\n| --- | --- |\n| 180 | prior breakout |\n| 165 | gap fill |\n\nSee [the filing](https://www.sec.gov/).",
      false,
      120,
    ),
    note(
      '<img src="x" onerror="window.__noteScriptRan=true"><script>window.__noteScriptRan=true</script>\n\nA [tricky link](javascript:window.__noteScriptRan=true) in a note.',
      false,
      60,
    ),
  ];
}

function ordered(notes: StoredNote[]): StoredNote[] {
  return [...notes].sort((a, b) =>
    a.pinned !== b.pinned ? (a.pinned ? -1 : 1) : b.updatedAt.localeCompare(a.updatedAt),
  );
}

function checkContent(content: unknown): Outcome<string> {
  if (typeof content !== "string" || content.trim() === "") return fail(400, "content is required");
  if (content.length > NOTE_MAX_CHARS)
    return fail(400, `content must be at most ${NOTE_MAX_CHARS} characters`);
  return { ok: true, value: content };
}

export class NotesData {
  private readonly users: Record<string, StoredNote[]>;

  constructor(
    private readonly file: string,
    private readonly now: () => number = Date.now,
  ) {
    this.users = readUsersFile<StoredNote[]>(file, "notes");
  }

  /** Drops everything of a deleted account. */
  forget(userId: string): void {
    dropUser(this.users, userId, () => writeUsersFile(this.file, this.users));
  }

  private notes(who: Account): StoredNote[] {
    let notes = this.users[who.id];
    if (!notes) {
      notes = who.demo ? demoNotes(this.now()) : [];
      this.users[who.id] = notes;
      if (who.demo) this.write();
    }
    return notes;
  }

  private write(): void {
    writeUsersFile(this.file, this.users);
  }

  private stamp(): string {
    return new Date(this.now()).toISOString();
  }

  list(who: Account, query: URLSearchParams): { items: StoredNote[] } {
    const symbol = query.get("symbol")?.trim().toUpperCase();
    const limit = Math.min(Number.parseInt(query.get("limit") ?? "", 10) || MAX_LIST_LIMIT, MAX_LIST_LIMIT);
    const mine = this.notes(who).filter((n) => !symbol || n.symbol === symbol);
    return { items: ordered(mine).slice(0, limit) };
  }

  create(who: Account, body: unknown): Outcome<StoredNote> {
    if (!isRecord(body)) return fail(400, "body must be an object");
    if (typeof body.symbol !== "string" || body.symbol.trim() === "") return fail(400, "symbol is required");
    const content = checkContent(body.content);
    if (!content.ok) return content;
    if (body.pinned !== undefined && typeof body.pinned !== "boolean")
      return fail(400, "pinned must be a boolean");
    const at = this.stamp();
    const note: StoredNote = {
      id: randomUUID(),
      symbol: body.symbol.trim().toUpperCase(),
      content: content.value,
      pinned: body.pinned === true,
      createdAt: at,
      updatedAt: at,
    };
    this.notes(who).push(note);
    this.write();
    return { ok: true, value: note };
  }

  update(who: Account, id: string, body: unknown): Outcome<StoredNote> {
    const note = this.notes(who).find((n) => n.id === id);
    if (!note) return fail(404, "Note not found");
    if (!isRecord(body)) return fail(400, "body must be an object");
    let content = note.content;
    if (body.content !== undefined) {
      const checked = checkContent(body.content);
      if (!checked.ok) return checked;
      content = checked.value;
    }
    if (body.pinned !== undefined && typeof body.pinned !== "boolean")
      return fail(400, "pinned must be a boolean");
    note.content = content;
    if (typeof body.pinned === "boolean") note.pinned = body.pinned;
    note.updatedAt = this.stamp();
    this.write();
    return { ok: true, value: note };
  }

  togglePin(who: Account, id: string): Outcome<StoredNote> {
    const note = this.notes(who).find((n) => n.id === id);
    if (!note) return fail(404, "Note not found");
    note.pinned = !note.pinned;
    note.updatedAt = this.stamp();
    this.write();
    return { ok: true, value: note };
  }

  remove(who: Account, id: string): Outcome<null> {
    const notes = this.notes(who);
    const index = notes.findIndex((n) => n.id === id);
    if (index < 0) return fail(404, "Note not found");
    notes.splice(index, 1);
    this.write();
    return { ok: true, value: null };
  }
}
