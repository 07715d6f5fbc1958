// Alert-rule routes of the stand-in: the user's rules and their limits, kept in
// <dataDir>/alert-rules.json so they survive a restart. Active rules are checked every 15 s; the
// control action "POST /__standin/alerts/fire" {ruleId} fires one at once.
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import { ALERT_RULES_DATA_FILE, AlertRulesData } from "./alertsData";
import { answerOutcome as answer, bearerAccount } from "./userData";

export const ALERT_CHECK_INTERVAL_MS = 15_000;

export function register(router: Router): void {
  const data = new AlertRulesData(join(router.dataDir, ALERT_RULES_DATA_FILE));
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

  router.onControl("POST", "alerts/fire", (body) => {
    const ruleId = (body as { ruleId?: unknown } | undefined)?.ruleId;
    if (typeof ruleId !== "string" || ruleId === "")
      return { status: 400, value: { message: "ruleId is required" } };
    const outcome = data.fire(ruleId);
    return outcome.ok
      ? { status: 200, value: outcome.value }
      : { status: outcome.status, value: { message: outcome.message } };
  });

  const timer = setInterval(() => data.check(), ALERT_CHECK_INTERVAL_MS);
  timer.unref();
  router.onClose(() => clearInterval(timer));
}
