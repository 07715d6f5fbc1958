// Watchlist routes of the stand-in: groups, their items and the folder tree, per signed-in user,
// kept in <dataDir>/watchlists.json so they survive a restart.
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import { answerOutcome as answer, bearerAccount, refuse } from "./userData";
import { parseFolders, WATCHLISTS_DATA_FILE, WatchlistsData } from "./watchlistsData";

export function register(router: Router): void {
  const data = new WatchlistsData(join(router.dataDir, WATCHLISTS_DATA_FILE));
  router.onUserDeleted((id) => data.forget(id));

  const account = (context: RequestContext) => bearerAccount(router, context);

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
