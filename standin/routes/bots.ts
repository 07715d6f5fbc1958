// The bot-portfolio routes of the stand-in: only administrators see /bot/* (anyone else gets 404,
// as the service answers), and the public track record needs no sign-in.
import type { RequestContext, Router } from "../router";
import { authServiceFor } from "./auth";
import {
  decisions,
  MAX_TRADES_PAGE,
  metrics,
  performance,
  portfolios,
  positions,
  summary,
  trackRecord,
  trade,
  tradesPage,
} from "./botsData";
import { bearerAccount, refuse } from "./userData";

export function register(router: Router): void {
  // Each positions read moves that portfolio's prices one step.
  const steps = new Map<string, number>();

  /** True for a signed-in administrator; otherwise the refusal is sent. */
  const admitted = (context: RequestContext): boolean => {
    const who = bearerAccount(router, context);
    if (!who) return false;
    if (authServiceFor(router)?.data.findById(who.id)?.role !== "ADMIN") {
      refuse(context, 404, "Not Found");
      return false;
    }
    return true;
  };

  const answer = (context: RequestContext, value: unknown) => {
    if (value === undefined) refuse(context, 404, "Not Found");
    else context.sendJson(200, value);
  };

  const route = (path: string, read: (context: RequestContext, id: string) => unknown) =>
    router.get(path, (context) => {
      if (admitted(context)) answer(context, read(context, context.params.id!));
    });

  router.get("/bot/portfolios", (context) => {
    if (admitted(context)) context.sendJson(200, portfolios());
  });
  route("/bot/portfolio/:id/summary", (_context, id) => summary(id));
  route("/bot/portfolio/:id/positions", (_context, id) => {
    const step = (steps.get(id) ?? 0) + 1;
    steps.set(id, step);
    return positions(id, step);
  });
  route("/bot/portfolio/:id/metrics", (_context, id) => metrics(id));
  router.get("/bot/portfolio/:id/performance", (context) => {
    if (!admitted(context)) return;
    const period = context.query.get("period") ?? "3M";
    const value = performance(context.params.id!, period);
    if (value === undefined && summary(context.params.id!)) return refuse(context, 400, "Unknown period");
    answer(context, value);
  });
  router.get("/bot/portfolio/:id/trades", (context) => {
    if (!admitted(context)) return;
    const limit = Number(context.query.get("limit") ?? 50);
    if (!Number.isInteger(limit) || limit < 1 || limit > MAX_TRADES_PAGE)
      return refuse(context, 400, `limit must be a whole number from 1 to ${MAX_TRADES_PAGE}`);
    answer(
      context,
      tradesPage(context.params.id!, {
        limit,
        cursor: context.query.get("cursor"),
        status: context.query.get("status"),
        side: context.query.get("side"),
      }),
    );
  });
  route("/bot/portfolio/:id/trades/:tradeId", (context, id) => trade(id, context.params.tradeId!));
  router.get("/bot/portfolio/:id/decisions", (context) => {
    if (!admitted(context)) return;
    const limit = Number(context.query.get("limit") ?? 20);
    if (!Number.isInteger(limit) || limit < 1 || limit > 200)
      return refuse(context, 400, "limit must be a whole number from 1 to 200");
    answer(context, decisions(context.params.id!, limit));
  });

  router.get("/public/bot/track-record", (context) => context.sendJson(200, trackRecord()));
}
