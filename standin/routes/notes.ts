// Asset-note routes of the stand-in, per signed-in user, kept in <dataDir>/notes.json.
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import { NOTES_DATA_FILE, NotesData } from "./notesData";
import { answerOutcome as answer, bearerAccount } from "./userData";

export function register(router: Router): void {
  const data = new NotesData(join(router.dataDir, NOTES_DATA_FILE));
  router.onUserDeleted((id) => data.forget(id));
  const account = (context: RequestContext) => bearerAccount(router, context);

  router.get("/asset-notes", (context) => {
    const who = account(context);
    if (who) context.sendJson(200, data.list(who, context.query));
  });
  router.post("/asset-notes", (context) => {
    const who = account(context);
    if (who) answer(context, data.create(who, context.json()), 201);
  });
  router.patch("/asset-notes/:id", (context) => {
    const who = account(context);
    if (who) answer(context, data.update(who, context.params.id!, context.json()));
  });
  router.delete("/asset-notes/:id", (context) => {
    const who = account(context);
    if (who) answer(context, data.remove(who, context.params.id!));
  });
  router.post("/asset-notes/:id/pin", (context) => {
    const who = account(context);
    if (who) answer(context, data.togglePin(who, context.params.id!));
  });
}
