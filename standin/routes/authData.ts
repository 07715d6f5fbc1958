// The stand-in's accounts and sessions, kept in one small JSON file so they survive a restart.
// Passwords are stored as scrypt hashes and tokens as SHA-256 digests; the file is replaced
// atomically (write a temporary file, then rename).
import { createHash, randomBytes, randomUUID, scryptSync, timingSafeEqual } from "node:crypto";
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { writeJsonAtomic } from "../jsonFile";

export const ACCESS_TOKEN_TTL_MS = 15 * 60_000;
export const REFRESH_TOKEN_TTL_MS = 30 * 24 * 60 * 60_000;

export const DEMO_EMAIL = "demo@zuvo.local";
/** The seeded administrator, who may follow the bot portfolios. */
export const ADMIN_EMAIL = "admin@zuvo.local";

export interface StoredUser {
  id: string;
  email: string;
  name?: string;
  role: string;
  createdAt: string;
  passwordHash: string;
}

interface StoredToken {
  digest: string;
  userId: string;
  expiresAt: number;
}

interface AuthFile {
  version: 1;
  users: StoredUser[];
  refreshTokens: StoredToken[];
  accessTokens: StoredToken[];
}

export interface PublicUser {
  id: string;
  email: string;
  name?: string;
  role: string;
  createdAt: string;
}

export interface IssuedSession {
  accessToken: string;
  refreshToken: string;
  user: PublicUser;
}

export interface AuthDataOptions {
  file: string;
  now?: () => number;
  accessTtlMs?: number;
  refreshTtlMs?: number;
}

const digest = (token: string) => createHash("sha256").update(token).digest("hex");
const newToken = (kind: string) => `${kind}_${randomBytes(32).toString("base64url")}`;
const base64urlJson = (value: unknown) => Buffer.from(JSON.stringify(value), "utf8").toString("base64url");
/** Three parts like the service's: a header, the account's {sub, email}, and a random signature part. */
const newAccessToken = (user: StoredUser) =>
  `${base64urlJson({ alg: "none", typ: "at" })}.${base64urlJson({ sub: user.id, email: user.email })}.${randomBytes(32).toString("base64url")}`;

export function hashPassword(password: string): string {
  const salt = randomBytes(16);
  const hash = scryptSync(password, salt, 32);
  return `scrypt$${salt.toString("base64")}$${hash.toString("base64")}`;
}

export function verifyPassword(password: string, stored: string): boolean {
  const [scheme, salt, hash] = stored.split("$");
  if (scheme !== "scrypt" || !salt || !hash) return false;
  const expected = Buffer.from(hash, "base64");
  const actual = scryptSync(password, Buffer.from(salt, "base64"), expected.length);
  return timingSafeEqual(actual, expected);
}

export function publicUser(user: StoredUser): PublicUser {
  const { passwordHash: _hidden, ...rest } = user;
  return rest;
}

export class AuthData {
  private data: AuthFile;
  private readonly now: () => number;
  accessTtlMs: number;
  refreshTtlMs: number;

  constructor(private readonly options: AuthDataOptions) {
    this.now = options.now ?? Date.now;
    this.accessTtlMs = options.accessTtlMs ?? ACCESS_TOKEN_TTL_MS;
    this.refreshTtlMs = options.refreshTtlMs ?? REFRESH_TOKEN_TTL_MS;
    this.data = this.read();
  }

  private read(): AuthFile {
    if (!existsSync(this.options.file)) return { version: 1, users: [], refreshTokens: [], accessTokens: [] };
    const parsed = JSON.parse(readFileSync(this.options.file, "utf8")) as Partial<AuthFile>;
    if (parsed.version !== 1 || !Array.isArray(parsed.users)) {
      throw new Error(`${this.options.file}: not a stand-in auth data file`);
    }
    return {
      version: 1,
      users: parsed.users,
      refreshTokens: Array.isArray(parsed.refreshTokens) ? parsed.refreshTokens : [],
      accessTokens: Array.isArray(parsed.accessTokens) ? parsed.accessTokens : [],
    };
  }

  private write(): void {
    const now = this.now();
    this.data.refreshTokens = this.data.refreshTokens.filter((t) => t.expiresAt > now);
    this.data.accessTokens = this.data.accessTokens.filter((t) => t.expiresAt > now);
    writeJsonAtomic(this.options.file, this.data);
  }

  findByEmail(email: string): StoredUser | undefined {
    const wanted = email.trim().toLowerCase();
    return this.data.users.find((u) => u.email.toLowerCase() === wanted);
  }

  findById(id: string): StoredUser | undefined {
    return this.data.users.find((u) => u.id === id);
  }

  createUser(email: string, password: string, name?: string, role = "USER"): StoredUser {
    const user: StoredUser = {
      id: randomUUID(),
      email: email.trim(),
      role,
      createdAt: new Date(this.now()).toISOString(),
      passwordHash: hashPassword(password),
    };
    if (name) user.name = name;
    this.data.users.push(user);
    this.write();
    return user;
  }

  /** The demo account, created once with the given password. */
  ensureDemoUser(password: string): boolean {
    if (this.findByEmail(DEMO_EMAIL)) return false;
    this.createUser(DEMO_EMAIL, password, "Demo Investor");
    return true;
  }

  /** The administrator account, created once with the given password. */
  ensureAdminUser(password: string): boolean {
    if (this.findByEmail(ADMIN_EMAIL)) return false;
    this.createUser(ADMIN_EMAIL, password, "Bot Desk", "ADMIN");
    return true;
  }

  setEmail(userId: string, email: string): StoredUser | undefined {
    const user = this.findById(userId);
    if (!user) return undefined;
    user.email = email.trim();
    this.write();
    return user;
  }

  issueSession(user: StoredUser): IssuedSession {
    const accessToken = newAccessToken(user);
    const refreshToken = newToken("rt");
    const now = this.now();
    this.data.accessTokens.push({
      digest: digest(accessToken),
      userId: user.id,
      expiresAt: now + this.accessTtlMs,
    });
    this.data.refreshTokens.push({
      digest: digest(refreshToken),
      userId: user.id,
      expiresAt: now + this.refreshTtlMs,
    });
    this.write();
    return { accessToken, refreshToken, user: publicUser(user) };
  }

  /** The user of a live access token. */
  userForAccessToken(accessToken: string): StoredUser | undefined {
    const entry = this.data.accessTokens.find((t) => t.digest === digest(accessToken));
    if (!entry || entry.expiresAt <= this.now()) return undefined;
    return this.findById(entry.userId);
  }

  /** Rotation: a refresh token works once; the answer is a fresh pair, or undefined. */
  rotate(refreshToken: string): IssuedSession | undefined {
    const wanted = digest(refreshToken);
    const index = this.data.refreshTokens.findIndex((t) => t.digest === wanted);
    if (index < 0) return undefined;
    const [entry] = this.data.refreshTokens.splice(index, 1);
    const user = entry && entry.expiresAt > this.now() ? this.findById(entry.userId) : undefined;
    if (!user) {
      this.write();
      return undefined;
    }
    return this.issueSession(user);
  }

  /** Ends a session: its refresh token and the presented access token stop working. */
  revoke(refreshToken: string | undefined, accessToken: string | undefined): void {
    if (refreshToken) {
      const wanted = digest(refreshToken);
      this.data.refreshTokens = this.data.refreshTokens.filter((t) => t.digest !== wanted);
    }
    if (accessToken) {
      const wanted = digest(accessToken);
      this.data.accessTokens = this.data.accessTokens.filter((t) => t.digest !== wanted);
    }
    this.write();
  }

  /** Removes the account and every token it holds; false when there is no such account. */
  deleteUser(userId: string): boolean {
    const before = this.data.users.length;
    this.data.users = this.data.users.filter((u) => u.id !== userId);
    if (this.data.users.length === before) return false;
    this.data.refreshTokens = this.data.refreshTokens.filter((t) => t.userId !== userId);
    this.data.accessTokens = this.data.accessTokens.filter((t) => t.userId !== userId);
    this.write();
    return true;
  }

  /** Makes every access token of the user expire at once (scripted expiry). */
  expireAccessTokens(userId?: string): void {
    for (const t of this.data.accessTokens) if (!userId || t.userId === userId) t.expiresAt = this.now();
    this.write();
  }
}

/** A seeded account's password: from the environment, else generated once and kept in `fileName` beside the data file. */
function seededPassword(dataFile: string, email: string, fileName: string, envName: string): string {
  const fromEnv = process.env[envName];
  if (fromEnv) return fromEnv;
  const file = join(dirname(dataFile), fileName);
  if (existsSync(file)) {
    const line = readFileSync(file, "utf8")
      .split("\n")
      .find((l) => l.startsWith("password: "));
    if (line) return line.slice("password: ".length).trim();
  }
  const password = randomBytes(12).toString("base64url");
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, `email: ${email}\npassword: ${password}\n`, { mode: 0o600 });
  chmodSync(file, 0o600);
  return password;
}

/** The demo password: from the environment, else generated once and kept beside the data file. */
export function demoPassword(dataFile: string): string {
  return seededPassword(dataFile, DEMO_EMAIL, "demo-account.txt", "ZUVO_STANDIN_DEMO_PASSWORD");
}

/** The administrator's password, kept the same way in "admin-account.txt". */
export function adminPassword(dataFile: string): string {
  return seededPassword(dataFile, ADMIN_EMAIL, "admin-account.txt", "ZUVO_STANDIN_ADMIN_PASSWORD");
}
