// Watchlist routes of the stand-in: groups, their items and the folder tree, per signed-in user,
// kept in <dataDir>/watchlists.json so they survive a restart.
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import { authServiceFor } from "./auth";
import { DEMO_EMAIL } from "./authData";
import {
  type Account,
  type Outcome,
  parseFolders,
  WATCHLISTS_DATA_FILE,
  WatchlistsData,
} from "./watchlistsData";

const refuse = (context: RequestContext, status: number, message: string) =>
  context.sendJson(status, { message, statusCode: status });

export function register(router: Router): void {
  const data = new WatchlistsData(join(router.dataDir, WATCHLISTS_DATA_FILE));

  /** The bearer's account, or null after answering 401. */
  const account = (context: RequestContext): Account | null => {
    const match = /^Bearer (.+)$/.exec(context.headers.authorization ?? "");
    const user = match ? authServiceFor(router)?.data.userForAccessToken(match[1]!) : undefined;
    if (!user) {
      refuse(context, 401, "Unauthorized");
      return null;
    }
    return { id: user.id, demo: user.email.toLowerCase() === DEMO_EMAIL };
  };

  const answer = <T>(context: RequestContext, outcome: Outcome<T>, status = 200) => {
    if (!outcome.ok) return refuse(context, outcome.status, outcome.message);
    if (outcome.value === null) return context.send(204);
    context.sendJson(status, outcome.value);
  };

  const body = (context: RequestContext) => context.json() as { name?: unknown } | undefined;

  router.get("/watchlists/all", (context) => {
    const who = account(context);
    if (who) context.sendJson(200, data.all(who));
  });
  router.get("/watchlists/default", (context) => {
    const who = account(context);
    if (who) answer(context, data.defaultList(who));
  });
  router.get("/watchlists/folders", (context) => {
    const who = account(context);
    if (who) context.sendJson(200, data.folders(who));
  });
  router.put("/watchlists/folders", (context) => {
    const who = account(context);
    if (!who) return;
    const folders = parseFolders(context.json());
    if (!folders) return refuse(context, 400, "folders must be a list of folders");
    context.sendJson(200, data.saveFolders(who, folders));
  });
  router.post("/watchlists", (context) => {
    const who = account(context);
    if (who) answer(context, data.create(who, body(context)?.name), 201);
  });
  router.patch("/watchlists/:id", (context) => {
    const who = account(context);
    if (who) answer(context, data.rename(who, context.params.id!, body(context)?.name));
  });
  router.delete("/watchlists/:id", (context) => {
    const who = account(context);
    if (who) answer(context, data.remove(who, context.params.id!));
  });
  router.post("/watchlists/:id/items", (context) => {
    const who = account(context);
    if (who) answer(context, data.addItem(who, context.params.id!, context.json()), 201);
  });
  router.delete("/watchlists/:id/items/:itemId", (context) => {
    const who = account(context);
    if (who) answer(context, data.removeItem(who, context.params.id!, context.params.itemId!));
  });
}
