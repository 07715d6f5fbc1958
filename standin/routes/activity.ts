// The AI activity routes: the history pages, one item with its detail, marking seen, the unseen
// count; a control replaces a user's history with N seeded items.
import type { Router } from "../router";
import { activityBookOf } from "./activityData";
import { authServiceFor } from "./auth";
import { bearerAccount, refuse } from "./userData";

const MAX_LIMIT = 100;
const DEFAULT_LIMIT = 30;

export function register(router: Router): void {
  const book = activityBookOf(router);

  router.get("/activity", (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const raw = Number.parseInt(context.query.get("limit") ?? "", 10);
    const limit = Number.isFinite(raw) && raw >= 1 ? Math.min(raw, MAX_LIMIT) : DEFAULT_LIMIT;
    context.sendJson(200, book.page(who.id, context.query.get("before"), limit));
  });

  router.get("/activity/unseen-count", (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    context.sendJson(200, { count: book.unseen(who.id) });
  });

  router.get("/activity/:id", (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const item = book.find(who.id, context.params.id!);
    if (!item) return refuse(context, 404, "Activity not found");
    context.sendJson(200, item);
  });

  router.post("/activity/:id/seen", (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const item = book.find(who.id, context.params.id!);
    if (!item) return refuse(context, 404, "Activity not found");
    item.seen = true;
    context.sendJson(200, { ok: true });
  });

  router.onControl("POST", "activity/seed", (body) => {
    const { email, count } = (body ?? {}) as { email?: unknown; count?: unknown };
    const user = typeof email === "string" ? authServiceFor(router)?.data.findByEmail(email) : undefined;
    if (!user) return { status: 404, value: { message: "no user with that email" } };
    if (typeof count !== "number" || !Number.isInteger(count) || count < 0 || count > 1000) {
      return { status: 400, value: { message: "count must be an integer from 0 to 1000" } };
    }
    book.seed(user.id, count);
    return { status: 200, value: { count } };
  });
}
