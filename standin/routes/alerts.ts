// Alert routes of the stand-in: the user's alert rules and their limits, the price alerts the
// assistant made and the notification inbox, each kept in a file of <dataDir> so they survive a
// restart. Active rules and price alerts are checked every 15 s against one price path. Control
// actions: "POST /__standin/alerts/fire" {ruleId} and "POST /__standin/price-alerts/fire"
// {alertId} fire one at once; "POST /__standin/alerts/seed-fired" {email} gives a user rules
// that fired yesterday, twice at one time today and once at a time that does not parse.
import { join } from "node:path";
import type { ControlAction, RequestContext, Router } from "../router";
import { ALERT_RULES_DATA_FILE, AlertRulesData } from "./alertsData";
import { authServiceFor } from "./auth";
import { DEMO_EMAIL } from "./authData";
import { INBOX_DATA_FILE, InboxData } from "./inboxData";
import { PRICE_ALERTS_DATA_FILE, PriceAlertsData } from "./priceAlertsData";
import { answerOutcome as answer, bearerAccount, isRecord, type Outcome } from "./userData";

export const ALERT_CHECK_INTERVAL_MS = 15_000;

/** A control action that fires the record whose id the body names under `key`. */
function fireAction(key: string, fire: (id: string) => Outcome<unknown>): ControlAction {
  return (body) => {
    const id = isRecord(body) ? body[key] : undefined;
    if (typeof id !== "string" || id === "") return { status: 400, value: { message: `${key} is required` } };
    const outcome = fire(id);
    return outcome.ok
      ? { status: 200, value: outcome.value }
      : { status: outcome.status, value: { message: outcome.message } };
  };
}

export function register(router: Router): void {
  const data = new AlertRulesData(join(router.dataDir, ALERT_RULES_DATA_FILE));
  const priceAlerts = new PriceAlertsData(join(router.dataDir, PRICE_ALERTS_DATA_FILE));
  const inbox = new InboxData(join(router.dataDir, INBOX_DATA_FILE));
  router.onUserDeleted((id) => {
    data.forget(id);
    priceAlerts.forget(id);
    inbox.forget(id);
  });
  // The demo account's price alerts are on the path from the start, so one fires within a minute.
  const demo = authServiceFor(router)?.data.findByEmail(DEMO_EMAIL);
  if (demo) priceAlerts.list(demo.id, null);
  const account = (context: RequestContext) => bearerAccount(router, context);

  router.get("/alert-rules", (context) => {
    const who = account(context);
    if (who) answer(context, data.list(who, context.query.get("status"), context.query.get("symbol")));
  });
  // Before "/alert-rules/:id", which would take "limits" for an id.
  router.get("/alert-rules/limits", (context) => {
    const who = account(context);
    if (who) context.sendJson(200, data.limits(who));
  });
  router.get("/alert-rules/:id", (context) => {
    const who = account(context);
    if (who) answer(context, data.get(who, context.params.id!));
  });
  router.post("/alert-rules", (context) => {
    const who = account(context);
    if (who) answer(context, data.create(who, context.json()), 201);
  });
  router.patch("/alert-rules/:id", (context) => {
    const who = account(context);
    if (who) answer(context, data.update(who, context.params.id!, context.json()));
  });
  router.delete("/alert-rules/:id", (context) => {
    const who = account(context);
    if (who) answer(context, data.remove(who, context.params.id!));
  });

  router.get("/price-alerts", (context) => {
    const who = account(context);
    if (who) answer(context, priceAlerts.list(who.id, context.query.get("status")));
  });
  // Before the ":id" routes, which would take these names for ids.
  router.get("/price-alerts/limits", (context) => {
    const who = account(context);
    if (who) context.sendJson(200, priceAlerts.limits(who.id));
  });
  router.delete("/price-alerts/bulk", (context) => {
    const who = account(context);
    if (who) answer(context, priceAlerts.removeMany(who.id, context.json()));
  });
  router.delete("/price-alerts/:id", (context) => {
    const who = account(context);
    if (who) answer(context, priceAlerts.remove(who.id, context.params.id!));
  });

  router.get("/notifications/inbox", (context) => {
    const who = account(context);
    if (who) context.sendJson(200, inbox.read(who.id));
  });
  router.post("/notifications/inbox/read", (context) => {
    const who = account(context);
    if (who) answer(context, inbox.markAllRead(who.id, context.json()));
  });

  router.onControl(
    "POST",
    "price-alerts/fire",
    fireAction("alertId", (id) => priceAlerts.fire(id)),
  );

  router.onControl("POST", "alerts/seed-fired", (body) => {
    const email = (body as { email?: unknown } | undefined)?.email;
    const user = typeof email === "string" ? authServiceFor(router)?.data.findByEmail(email) : undefined;
    if (!user) return { status: 404, value: { message: "no user with that email" } };
    return {
      status: 200,
      value: { rules: data.seedFired({ id: user.id, demo: user.email.toLowerCase() === DEMO_EMAIL }) },
    };
  });

  router.onControl(
    "POST",
    "alerts/fire",
    fireAction("ruleId", (id) => data.fire(id)),
  );

  const timer = setInterval(() => {
    data.check();
    priceAlerts.check(data.pathStep);
  }, ALERT_CHECK_INTERVAL_MS);
  timer.unref();
  router.onClose(() => clearInterval(timer));
}
