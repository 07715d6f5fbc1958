// The market routes of the stand-in: the dashboard's overview and prices, and stock snapshots. Every
// prices request moves the seeded walk one step, so a test sees a refresh change the numbers.
// Failures, delays and bodies without a field come from the scripted answers of the control
// endpoints, which take precedence over these routes.
import type { Router } from "../router";
import { marketOverview, PriceWalk } from "./marketData";

/** The most symbols one snapshots request may name. */
const MAX_SNAPSHOT_SYMBOLS = 200;

export function register(router: Router): void {
  const walk = new PriceWalk();
  router.onReset(() => walk.reset());

  router.get("/dashboard/market-overview", (context) => {
    context.sendJson(200, marketOverview(walk, Date.now()));
  });

  router.get("/dashboard/prices", (context) => {
    walk.advance();
    context.sendJson(200, walk.pricesAnswer());
  });

  router.get("/stocks/snapshots/alpaca", (context) => {
    const symbols = (context.query.get("symbols") ?? "")
      .split(",")
      .map((symbol) => symbol.trim())
      .filter((symbol) => symbol.length > 0);
    if (symbols.length > MAX_SNAPSHOT_SYMBOLS) {
      context.sendJson(400, { message: `At most ${MAX_SNAPSHOT_SYMBOLS} symbols`, statusCode: 400 });
      return;
    }
    context.sendJson(200, walk.snapshots(symbols));
  });
}
