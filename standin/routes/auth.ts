// E-mail sign-in on the stand-in: login, registration, token refresh (a refresh token works once),
// sign-out, password reset, add e-mail and the current user. Accounts live in
// <dataDir>/auth-users.json and survive restarts; the demo account is seeded on first start.
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import { AuthService } from "./authCore";
import { AuthData, DEMO_EMAIL, demoPassword } from "./authData";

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
}
