// @vitest-environment node
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { AuthService } from "./authCore";
import { AuthData, DEMO_EMAIL } from "./authData";

let dir: string;
let file: string;
let clock: number;

const open = () =>
  new AuthService(new AuthData({ file, now: () => clock, accessTtlMs: 60_000, refreshTtlMs: 600_000 }));
const auth = (token: string) => `Bearer ${token}`;

interface Session {
  accessToken: string;
  refreshToken: string;
  user: { id: string; email: string };
}

function registered(service: AuthService, email = "ann@example.com", password = "long-password"): Session {
  const answer = service.handle("/auth/register", { body: { email, password, name: "Ann" } });
  expect(answer.status).toBe(201);
  return answer.body as Session;
}

beforeEach(() => {
  dir = mkdtempSync(join(tmpdir(), "standin-auth-"));
  file = join(dir, "auth.json");
  clock = Date.parse("2026-12-01T00:00:00Z");
});

afterEach(() => {
  rmSync(dir, { recursive: true, force: true });
});

describe("stand-in auth", () => {
  it("registers, refuses a wrong password and accepts the right one", () => {
    const service = open();
    const session = registered(service);
    expect(session.user).toMatchObject({ email: "ann@example.com", name: "Ann", role: "USER" });
    expect(
      service.handle("/auth/login", { body: { email: "ann@example.com", password: "nope-nope" } }).status,
    ).toBe(401);
    const login = service.handle("/auth/login", {
      body: { email: "ANN@example.com", password: "long-password" },
    });
    expect(login.status).toBe(200);
    expect(
      service.handle("/auth/register", { body: { email: "ann@example.com", password: "long-password" } })
        .status,
    ).toBe(409);
  });

  it.each([
    [{ email: "ann", password: "long-password" }, 400],
    [{ email: "ann@example.com", password: "short" }, 400],
    [null, 400],
  ])("refuses the registration %j with %i", (body, status) => {
    expect(open().handle("/auth/register", { body }).status).toBe(status);
  });

  it("lets a refresh token work once", () => {
    const service = open();
    const first = registered(service);
    const rotated = service.handle("/auth/refresh", { body: { refreshToken: first.refreshToken } });
    expect(rotated.status).toBe(200);
    const next = rotated.body as Session;
    expect(next.refreshToken).not.toBe(first.refreshToken);
    expect(service.handle("/auth/refresh", { body: { refreshToken: first.refreshToken } }).status).toBe(401);
    expect(service.handle("/auth/refresh", { body: { refreshToken: next.refreshToken } }).status).toBe(200);
  });

  it("expires access and refresh tokens", () => {
    const service = open();
    const session = registered(service);
    expect(service.handle("/auth/me", { body: null, authorization: auth(session.accessToken) }).status).toBe(
      200,
    );
    clock += 60_000;
    expect(service.handle("/auth/me", { body: null, authorization: auth(session.accessToken) }).status).toBe(
      401,
    );
    clock += 600_000;
    expect(service.handle("/auth/refresh", { body: { refreshToken: session.refreshToken } }).status).toBe(
      401,
    );
  });

  it("ends the session at sign-out", () => {
    const service = open();
    const session = registered(service);
    const out = service.handle("/auth/logout", {
      body: { refreshToken: session.refreshToken },
      authorization: auth(session.accessToken),
    });
    expect(out.status).toBe(204);
    expect(service.handle("/auth/me", { body: null, authorization: auth(session.accessToken) }).status).toBe(
      401,
    );
    expect(service.handle("/auth/refresh", { body: { refreshToken: session.refreshToken } }).status).toBe(
      401,
    );
  });

  it("keeps accounts and sessions across a restart, and no secret in the clear", () => {
    const session = registered(open());
    const again = open();
    expect(again.handle("/auth/me", { body: null, authorization: auth(session.accessToken) }).status).toBe(
      200,
    );
    expect(
      again.handle("/auth/login", { body: { email: "ann@example.com", password: "long-password" } }).status,
    ).toBe(200);
    const text = readFileSync(file, "utf8");
    expect(text).not.toContain("long-password");
    expect(text).not.toContain(session.accessToken);
    expect(text).not.toContain(session.refreshToken);
    expect(readdirSync(dir)).toEqual(["auth.json"]); // no temporary file left behind
  });

  it("adds an e-mail address unless another account has it", () => {
    const service = open();
    registered(service, "taken@example.com");
    const apple = registered(service, "x1@privaterelay.zuvo.invalid");
    const taken = service.handle("/auth/email", {
      body: { email: "taken@example.com" },
      authorization: auth(apple.accessToken),
    });
    expect(taken.status).toBe(409);
    const saved = service.handle("/auth/email", {
      body: { email: "new@example.com" },
      authorization: auth(apple.accessToken),
    });
    expect(saved).toMatchObject({ status: 200, body: { email: "new@example.com" } });
    expect(service.handle("/auth/email", { body: { email: "a@b.c" } }).status).toBe(401);
  });

  it("seeds the demo account once", () => {
    const data = new AuthData({ file });
    expect(data.ensureDemoUser("demo-password-1")).toBe(true);
    expect(data.ensureDemoUser("other")).toBe(false);
    const service = new AuthService(new AuthData({ file }));
    expect(
      service.handle("/auth/login", { body: { email: DEMO_EMAIL, password: "demo-password-1" } }).status,
    ).toBe(200);
  });

  it("refuses a data file that is not its own", async () => {
    const { writeFileSync } = await import("node:fs");
    writeFileSync(file, JSON.stringify({ something: "else" }));
    expect(() => new AuthData({ file })).toThrow(/not a stand-in auth data file/);
  });
});
