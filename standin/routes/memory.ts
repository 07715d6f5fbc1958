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
  // The next bulk delete leaves one match, as when an upstream delete fails.
  let partialBulk = false;
  router.onReset(() => {
    partialBulk = false;
  });
  router.onControl("POST", "memory/partial-bulk", () => {
    partialBulk = true;
    return { status: 200, value: { ok: true } };
  });
  router.delete("/memory/facts/bulk", (context) => {
    const who = account(context);
    if (!who) return;
    const failOne = partialBulk;
    partialBulk = false;
    answer(context, data.deleteMatching(who, context.json(), failOne));
  });
  router.delete("/memory/facts/:id", (context) => {
    const who = account(context);
    if (who) answer(context, data.deleteOne(who, context.params.id ?? ""));
  });
  router.post("/memory/facts/replace", (context) => {
    const who = account(context);
    if (who) answer(context, data.replace(who, context.json()));
  });
}
