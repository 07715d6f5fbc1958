// The AI memory routes of the stand-in, per signed-in user, kept in <dataDir>/memory.json.
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import { MEMORY_DATA_FILE, MemoryData } from "./memoryData";
import { answerOutcome as answer, bearerAccount } from "./userData";

export function register(router: Router): void {
  const data = new MemoryData(join(router.dataDir, MEMORY_DATA_FILE));
  router.onUserDeleted((id) => data.forget(id));
  const account = (context: RequestContext) => bearerAccount(router, context);

  router.get("/memory/facts", (context) => {
    const who = account(context);
    if (who) context.sendJson(200, data.list(who));
  });
  router.post("/memory/facts", (context) => {
    const who = account(context);
    if (who) answer(context, data.inject(who, context.json()));
  });
  router.delete("/memory/facts", (context) => {
    const who = account(context);
    if (who) answer(context, data.clear(who));
  });
  router.post("/memory/facts/replace", (context) => {
    const who = account(context);
    if (who) answer(context, data.replace(who, context.json()));
  });
}
