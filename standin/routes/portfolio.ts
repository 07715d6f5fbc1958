// Portfolio routes of the stand-in: the signed-in user's portfolio, its holdings, transactions,
// performance and risk, kept in <dataDir>/portfolio.json so they survive a restart.
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import { PORTFOLIO_DATA_FILE, PortfolioData } from "./portfolioData";
import { type Account, answerOutcome as answer, bearerAccount, refuse } from "./userData";

export function register(router: Router): void {
  const data = new PortfolioData(join(router.dataDir, PORTFOLIO_DATA_FILE));
  router.onUserDeleted((id) => data.forget(id));

  const account = (context: RequestContext) => bearerAccount(router, context);

  /** Runs `handle` for a signed-in request with the portfolio id of the path. */
  const route =
    (handle: (context: RequestContext, who: Account, id: string) => void) => (context: RequestContext) => {
      const who = account(context);
      if (who) handle(context, who, context.params.id!);
    };

  router.get("/portfolio/default", (context) => {
    const who = account(context);
    if (who) context.sendJson(200, data.defaultPortfolio(who));
  });
  router.get(
    "/portfolio/:id",
    route((context, who, id) => answer(context, data.portfolio(who, id))),
  );
  router.get(
    "/portfolio/:id/performance",
    route((context, who, id) =>
      answer(context, data.performance(who, id, context.query.get("timeframe") ?? "1M")),
    ),
  );
  router.get(
    "/portfolio/:id/risk",
    route((context, who, id) => {
      const days = Number(context.query.get("days") ?? 90);
      if (!Number.isInteger(days) || days < 1 || days > 3650) {
        return refuse(context, 400, "days must be a whole number from 1 to 3650");
      }
      answer(context, data.risk(who, id, days, context.query.get("benchmark") ?? "SPY"));
    }),
  );
  router.get(
    "/portfolio/:id/holdings",
    route((context, who, id) => answer(context, data.holdingsList(who, id))),
  );
  router.post(
    "/portfolio/:id/holdings",
    route((context, who, id) => answer(context, data.addHolding(who, id, context.json()), 201)),
  );
  router.patch(
    "/portfolio/:id/holdings/:holdingId",
    route((context, who, id) =>
      answer(context, data.updateHolding(who, id, context.params.holdingId!, context.json())),
    ),
  );
  router.delete(
    "/portfolio/:id/holdings/:holdingId",
    route((context, who, id) => answer(context, data.removeHolding(who, id, context.params.holdingId!))),
  );
  router.get(
    "/portfolio/:id/holdings/:holdingId/transactions",
    route((context, who, id) => answer(context, data.transactions(who, id, context.params.holdingId!))),
  );
  router.post(
    "/portfolio/:id/holdings/:holdingId/transactions",
    route((context, who, id) =>
      answer(context, data.addTransaction(who, id, context.params.holdingId!, context.json()), 201),
    ),
  );
}
