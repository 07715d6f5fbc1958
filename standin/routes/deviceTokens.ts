// The push device tokens of each signed-in user, kept in <dataDir>/device-tokens.json.
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import { bearerAccount, dropUser, isRecord, readUsersFile, refuse, writeUsersFile } from "./userData";

export const DEVICE_TOKENS_FILE = "device-tokens.json";
const PLATFORMS = new Set(["web", "desktop_web"]);
const MAX_TOKEN_LENGTH = 4_096;

interface DeviceToken {
  token: string;
  platform: string;
  registeredAt: string;
}

const tokenOf = (body: unknown): string | null =>
  isRecord(body) &&
  typeof body.token === "string" &&
  body.token !== "" &&
  body.token.length <= MAX_TOKEN_LENGTH
    ? body.token
    : null;

export function register(router: Router): void {
  const file = join(router.dataDir, DEVICE_TOKENS_FILE);
  const read = () => readUsersFile<DeviceToken[]>(file, "device-token");
  router.onUserDeleted((id) => {
    const users = read();
    dropUser(users, id, () => writeUsersFile(file, users));
  });

  router.post("/users/me/device-tokens", (context: RequestContext) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const body = context.json();
    const token = tokenOf(body);
    const platform = isRecord(body) ? body.platform : undefined;
    if (token === null || typeof platform !== "string" || !PLATFORMS.has(platform)) {
      refuse(context, 400, "token and platform are required");
      return;
    }
    const users = read();
    const kept = (users[who.id] ?? []).filter((entry) => entry.token !== token);
    users[who.id] = [...kept, { token, platform, registeredAt: new Date().toISOString() }];
    writeUsersFile(file, users);
    context.sendJson(201, { token, platform });
  });

  router.delete("/users/me/device-tokens", (context: RequestContext) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const token = tokenOf(context.json());
    if (token === null) {
      refuse(context, 400, "token is required");
      return;
    }
    const users = read();
    users[who.id] = (users[who.id] ?? []).filter((entry) => entry.token !== token);
    writeUsersFile(file, users);
    context.send(204);
  });

  router.onControl("GET", "device-tokens", () => ({ status: 200, value: read() }));
}
