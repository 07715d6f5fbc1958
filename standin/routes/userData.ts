// What the per-user route modules share: the bearer's account, answers from outcomes, and the
// per-user JSON file that is replaced atomically (temporary file, then rename).
import { existsSync, readFileSync } from "node:fs";
import { writeJsonAtomic } from "../jsonFile";
import type { RequestContext, Router } from "../router";
import { authServiceFor } from "./auth";
import { DEMO_EMAIL } from "./authData";

/** Whose data: the bearer's user, and whether it is the demo account (seeded on first visit). */
export interface Account {
  id: string;
  demo: boolean;
}

export type Outcome<T> = { ok: true; value: T } | { ok: false; status: number; message: string };

/** A refused outcome. */
export const fail = (status: number, message: string): { ok: false; status: number; message: string } => ({
  ok: false,
  status,
  message,
});

export const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

export const refuse = (context: RequestContext, status: number, message: string) =>
  context.sendJson(status, { message, statusCode: status });

/** The bearer's account, or null after answering 401. */
export function bearerAccount(router: Router, context: RequestContext): Account | null {
  const match = /^Bearer (.+)$/.exec(context.headers.authorization ?? "");
  const user = match ? authServiceFor(router)?.data.userForAccessToken(match[1]!) : undefined;
  if (!user) {
    refuse(context, 401, "Unauthorized");
    return null;
  }
  return { id: user.id, demo: user.email.toLowerCase() === DEMO_EMAIL };
}

/** Answers an outcome: its refusal, 204 for no value, else the value as JSON with `status`. */
export function answerOutcome<T>(context: RequestContext, outcome: Outcome<T>, status = 200): void {
  if (!outcome.ok) refuse(context, outcome.status, outcome.message);
  else if (outcome.value === null) context.send(204);
  else context.sendJson(status, outcome.value);
}

/** The users of a `{version: 1, users}` file; none when it does not exist yet. */
export function readUsersFile<T>(file: string, what: string): Record<string, T> {
  if (!existsSync(file)) return {};
  const parsed = JSON.parse(readFileSync(file, "utf8")) as { version?: unknown; users?: unknown };
  if (parsed.version !== 1 || typeof parsed.users !== "object" || parsed.users === null) {
    throw new Error(`${file}: not a stand-in ${what} file`);
  }
  return parsed.users as Record<string, T>;
}

export function writeUsersFile(file: string, users: Record<string, unknown>): void {
  writeJsonAtomic(file, { version: 1, users });
}

/** Drops a deleted account's entry from a per-user map and writes the file again. */
export function dropUser(users: Record<string, unknown>, userId: string, write: () => void): void {
  if (!Object.hasOwn(users, userId)) return;
  delete users[userId];
  write();
}
