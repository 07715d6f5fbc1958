// What the messaging SDK asks of its cloud, in that service's shapes: installations with their auth
// tokens, and the push registrations that turn a browser subscription into a messaging token. The
// test browser maps the SDK's two hosts to the stand-in; the registrations live in memory.
import { randomBytes } from "node:crypto";
import type { RequestContext, Router } from "../router";
import { isRecord } from "./userData";

const AUTH_TOKEN_LIFETIME = "604800s";

export interface MessagingRegistration {
  token: string;
  project: string;
  endpoint: string;
  origin: string;
}

const id = (bytes: number) => randomBytes(bytes).toString("base64url");

function requireApiKey(context: RequestContext): boolean {
  if (typeof context.headers["x-goog-api-key"] === "string" && context.headers["x-goog-api-key"] !== "")
    return true;
  context.sendJson(403, { error: { code: 403, message: "API key missing", status: "PERMISSION_DENIED" } });
  return false;
}

function webSubscription(body: unknown): { endpoint: string; origin: string } | null {
  const web = isRecord(body) && isRecord(body.web) ? body.web : null;
  if (
    !web ||
    typeof web.endpoint !== "string" ||
    typeof web.auth !== "string" ||
    typeof web.p256dh !== "string"
  ) {
    return null;
  }
  return { endpoint: web.endpoint, origin: typeof web.origin === "string" ? web.origin : "" };
}

export function register(router: Router): void {
  const registrations = new Map<string, MessagingRegistration>();
  router.onReset(() => registrations.clear());

  router.post("/v1/projects/:project/installations", (context) => {
    if (!requireApiKey(context)) return;
    const body = context.json();
    const fid = isRecord(body) && typeof body.fid === "string" ? body.fid : id(16);
    context.sendJson(200, {
      name: `projects/${context.params.project}/installations/${fid}`,
      fid,
      refreshToken: id(24),
      authToken: { token: id(32), expiresIn: AUTH_TOKEN_LIFETIME },
    });
  });
  router.post("/v1/projects/:project/installations/:fid/authTokens:generate", (context) => {
    if (!requireApiKey(context)) return;
    context.sendJson(200, { token: id(32), expiresIn: AUTH_TOKEN_LIFETIME });
  });
  router.delete("/v1/projects/:project/installations/:fid", (context) => {
    if (requireApiKey(context)) context.sendJson(200, {});
  });

  router.post("/v1/projects/:project/registrations", (context) => {
    if (!requireApiKey(context)) return;
    const subscription = webSubscription(context.json());
    if (!subscription) {
      context.sendJson(400, {
        error: { code: 400, message: "web subscription required", status: "INVALID_ARGUMENT" },
      });
      return;
    }
    const token = `fcm-${id(24)}`;
    registrations.set(token, { token, project: context.params.project!, ...subscription });
    context.sendJson(200, { token });
  });
  router.patch("/v1/projects/:project/registrations/:token", (context) => {
    if (!requireApiKey(context)) return;
    const known = registrations.get(context.params.token!);
    const subscription = webSubscription(context.json());
    if (!known || !subscription) {
      context.sendJson(404, {
        error: { code: 404, message: "Requested entity was not found.", status: "NOT_FOUND" },
      });
      return;
    }
    registrations.set(known.token, { ...known, ...subscription });
    context.sendJson(200, { token: known.token });
  });
  router.delete("/v1/projects/:project/registrations/:token", (context) => {
    if (!requireApiKey(context)) return;
    registrations.delete(context.params.token!);
    context.sendJson(200, {});
  });

  router.onControl("GET", "messaging-registrations", () => ({
    status: 200,
    value: [...registrations.values()],
  }));
}
