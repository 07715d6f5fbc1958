// E-mail sign-in on the stand-in: login, registration, token refresh (a refresh token works once),
// sign-out, password reset, add e-mail and the current user; Google and Apple sign-in through a
// consent page of its own that stands in for the providers' and completes the one-time session
// named in `state`, which the program then polls for. Accounts live in
// <dataDir>/auth-users.json and survive restarts; the demo account is seeded on first start.
import { randomBytes } from "node:crypto";
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import { AuthService } from "./authCore";
import { ADMIN_EMAIL, AuthData, adminPassword, DEMO_EMAIL, demoPassword } from "./authData";

export const AUTH_DATA_FILE = "auth-users.json";

const services = new WeakMap<Router, AuthService>();

/** The auth service mounted on a router (in-process tests expire tokens through it). */
export function authServiceFor(router: Router): AuthService | undefined {
  return services.get(router);
}

function ttlFromEnv(name: string): number | undefined {
  const raw = process.env[name];
  if (raw === undefined || !/^\d+$/.test(raw)) return undefined;
  return Number(raw);
}

export function register(router: Router): void {
  const file = join(router.dataDir, AUTH_DATA_FILE);
  const data = new AuthData({
    file,
    accessTtlMs: ttlFromEnv("ZUVO_STANDIN_ACCESS_TTL_MS"),
    refreshTtlMs: ttlFromEnv("ZUVO_STANDIN_REFRESH_TTL_MS"),
  });
  if (!data.findByEmail(DEMO_EMAIL)) {
    data.ensureDemoUser(demoPassword(file));
    console.log(
      `[standin] demo account ${DEMO_EMAIL} created; its password is in ${join(router.dataDir, "demo-account.txt")}`,
    );
  }
  if (!data.findByEmail(ADMIN_EMAIL)) {
    data.ensureAdminUser(adminPassword(file));
    console.log(
      `[standin] admin account ${ADMIN_EMAIL} created; its password is in ${join(router.dataDir, "admin-account.txt")}`,
    );
  }
  const service = new AuthService(data);
  services.set(router, service);

  const answer = (path: string) => (context: RequestContext) => {
    const authorization = context.headers.authorization;
    const result = service.handle(path, { body: context.json(), authorization });
    if (result.body === undefined) context.send(result.status);
    else context.sendJson(result.status, result.body);
  };

  for (const path of [
    "/auth/login",
    "/auth/register",
    "/auth/refresh",
    "/auth/logout",
    "/auth/forgot-password",
    "/auth/email",
  ]) {
    router.post(path, answer(path));
  }
  router.get("/auth/me", answer("/auth/me"));
  // The account and everything of it in every module goes; the demo account comes back on the
  // next start, as it is seeded whenever it is missing.
  router.route("DELETE", "/users/me", (context) => {
    const match = /^Bearer (.+)$/.exec(context.headers.authorization ?? "");
    const user = match ? data.userForAccessToken(match[1]!) : undefined;
    if (!user) return context.sendJson(401, { message: "Unauthorized", statusCode: 401 });
    data.deleteUser(user.id);
    router.runUserDeletedHooks(user.id);
    context.send(204);
  });
  registerSocialSignIn(router, data);
}

const SOCIAL_PROVIDERS = ["google", "apple"] as const;
type SocialProvider = (typeof SOCIAL_PROVIDERS)[number];
const MAX_SOCIAL_SESSIONS = 1_000;

type SocialOutcome = { kind: "tokens"; body: unknown } | { kind: "error"; error: string };

/** The stand-in's own account for a provider's user, made on the first sign-in. */
function socialAccount(data: AuthData, provider: SocialProvider, email: string) {
  return (
    data.findByEmail(email) ??
    data.createUser(
      email,
      randomBytes(24).toString("base64url"),
      provider === "google" ? "Google User" : "Apple User",
    )
  );
}

function registerSocialSignIn(router: Router, data: AuthData): void {
  // Completed sessions by (provider, session id), each fetched once.
  const completed = new Map<string, SocialOutcome>();
  router.onReset(() => completed.clear());
  const key = (provider: string, session: string) => `${provider}:${session}`;

  for (const provider of SOCIAL_PROVIDERS) {
    router.get(`/auth/${provider}/poll`, (context) => {
      const session = context.query.get("session") ?? "";
      const outcome = completed.get(key(provider, session));
      if (!outcome) return context.send(204);
      completed.delete(key(provider, session));
      if (outcome.kind === "error") return context.sendJson(400, { error: outcome.error });
      context.sendJson(200, outcome.body);
    });

    // The provider's page: it "signs in" at once as `login_hint` (or the provider's test user), or
    // fails with `error`, and completes the session that leads the state ("<id>|desktop|…").
    router.get(`/auth/consent/${provider}`, (context) => {
      const session = (context.query.get("state") ?? "").split("|")[0] ?? "";
      if (!session)
        return context.send(400, "state is required", { "content-type": "text/plain; charset=utf-8" });
      if (completed.size >= MAX_SOCIAL_SESSIONS) completed.clear();
      const error = context.query.get("error");
      const email = context.query.get("login_hint") || `${provider}-user@zuvo.local`;
      completed.set(
        key(provider, session),
        error
          ? { kind: "error", error }
          : { kind: "tokens", body: data.issueSession(socialAccount(data, provider, email)) },
      );
      context.send(
        200,
        `<!doctype html><title>Zuvo Terminal</title><p>${error ? "Sign-in failed." : "Signed in. You can return to Zuvo Terminal."}</p>`,
        { "content-type": "text/html; charset=utf-8" },
      );
    });
  }
}
