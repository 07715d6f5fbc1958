// Research-space routes of the stand-in, per user of the bearer token, kept in <dataDir>/research.json.
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import { RESEARCH_DATA_FILE, ResearchData } from "./researchData";
import { answerOutcome as answer, bearerAccount } from "./userData";

export function register(router: Router): void {
  const data = new ResearchData(join(router.dataDir, RESEARCH_DATA_FILE));
  router.onUserDeleted((id) => data.forget(id));
  const account = (context: RequestContext) => bearerAccount(router, context);
  const asset = (context: RequestContext) =>
    [context.params.spaceId!, context.params.assetType!, context.params.symbol!] as const;

  router.get("/research/spaces", (context) => {
    const who = account(context);
    if (who) answer(context, data.list(who, context.query.get("cursor")));
  });
  router.post("/research/spaces", (context) => {
    const who = account(context);
    if (who) answer(context, data.create(who, context.json()), 201);
  });
  router.get("/research/spaces/:spaceId/assets/:assetType/:symbol", (context) => {
    const who = account(context);
    if (who) answer(context, data.read(who, ...asset(context)));
  });
  router.post("/research/spaces/:spaceId/assets/:assetType/:symbol/commit", (context) => {
    const who = account(context);
    if (who) answer(context, data.commit(who, ...asset(context), context.json()));
  });
}
