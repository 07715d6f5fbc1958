// The morning brief of the stand-in: the latest brief, its configuration (an empty body reads it,
// a full body is checked and stored) and "generate now", which writes a structured brief on the
// caller's watchlist. Kept per user in <dataDir>/briefing.json. The demo account starts with the
// brief switched on and none written. The settings tab saves the switches alone ({enabled}), and
// picks the agent's preset from three ("/agents/presets", "/agents/cron"). Other shapes of brief (a Markdown body or content, texts
// holding "null") and faults are scripted answers on these paths.
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import {
  type Account,
  bearerAccount,
  dropUser,
  isRecord,
  readUsersFile,
  refuse,
  writeUsersFile,
} from "./userData";
import { WATCHLISTS_DATA_FILE, watchlistSymbols } from "./watchlistsData";

export const BRIEFING_DATA_FILE = "briefing.json";
export const BRIEFING_TYPES = ["morning", "premarket", "postclose", "weekly"] as const;

export interface BriefConfig {
  briefingTypes: string[];
  briefingTime: string;
  briefingTimezone: string;
  locale: string;
  channels: string[];
}

export interface StoredBrief {
  title: string;
  summary: string;
  bullets: string[];
  whatToWatch: string[];
  generatedAt: string;
  holdingsSnapshot: { symbol: string; quantity: number }[];
}

interface UserBriefing {
  config: BriefConfig;
  brief: StoredBrief | null;
  /** The agent's schedule: one entry naming the chosen preset, or none. */
  cron?: { preset: string }[];
}

export interface AgentPresetRow {
  id: string;
  labelEn: string;
  labelEs: string;
}

export const AGENT_PRESETS: readonly AgentPresetRow[] = [
  { id: "conservative", labelEn: "Conservative", labelEs: "Conservador" },
  { id: "balanced", labelEn: "Balanced", labelEs: "Equilibrado" },
  { id: "aggressive", labelEn: "Aggressive", labelEs: "Agresivo" },
];

const firstConfig = (who: Account): BriefConfig => ({
  briefingTypes: who.demo ? ["morning", "weekly"] : [],
  briefingTime: "07:00",
  briefingTimezone: "Europe/Madrid",
  locale: "en",
  channels: ["push"],
});

/** The switches alone ({enabled}) as the settings tab sends them, or the reason they are refused. */
export function parseSwitchesBody(
  body: Record<string, unknown>,
): { ok: true; value: string[] } | { ok: false; message: string } {
  const { enabled } = body;
  if (!isRecord(enabled) || !BRIEFING_TYPES.every((type) => typeof enabled[type] === "boolean"))
    return { ok: false, message: `enabled must give ${BRIEFING_TYPES.join(", ")} as true or false` };
  return { ok: true, value: BRIEFING_TYPES.filter((type) => enabled[type] === true) };
}

/** A full configuration body as the page sends it, or the reason it is refused. */
export function parseConfigBody(
  body: unknown,
): { ok: true; value: BriefConfig } | { ok: false; message: string } {
  if (!isRecord(body)) return { ok: false, message: "body must be an object" };
  const { time, timezone, locale, channels, enabled } = body;
  if (typeof time !== "string" || !/^([01]\d|2[0-3]):[0-5]\d$/.test(time))
    return { ok: false, message: "time must be HH:MM" };
  if (typeof timezone !== "string" || timezone.trim() === "")
    return { ok: false, message: "timezone is required" };
  if (locale !== "en" && locale !== "es") return { ok: false, message: "locale must be en or es" };
  if (!Array.isArray(channels) || !channels.every((c) => typeof c === "string"))
    return { ok: false, message: "channels must be a list of names" };
  if (!isRecord(enabled) || !BRIEFING_TYPES.every((type) => typeof enabled[type] === "boolean"))
    return { ok: false, message: `enabled must give ${BRIEFING_TYPES.join(", ")} as true or false` };
  return {
    ok: true,
    value: {
      briefingTypes: BRIEFING_TYPES.filter((type) => enabled[type] === true),
      briefingTime: time,
      briefingTimezone: timezone,
      locale,
      channels: channels as string[],
    },
  };
}

/** The structured brief the stand-in writes on a list of symbols. */
export function writeBrief(symbols: readonly string[], now: Date): StoredBrief {
  const day = now.toISOString().slice(0, 10);
  return {
    title: `Morning Brief — ${day}`,
    summary: `Futures are mixed ahead of the open; your ${symbols.length} names are in focus.`,
    bullets: symbols.slice(0, 5).map((symbol) => `${symbol}: steady into the open, no overnight news.`),
    whatToWatch: ["The 10:00 ET macro release", "Earnings after the close"],
    generatedAt: now.toISOString(),
    holdingsSnapshot: symbols.slice(0, 5).map((symbol) => ({ symbol, quantity: 0 })),
  };
}

export function register(router: Router): void {
  const file = join(router.dataDir, BRIEFING_DATA_FILE);
  const watchlists = join(router.dataDir, WATCHLISTS_DATA_FILE);
  const users: Record<string, UserBriefing> = readUsersFile(file, "briefing");
  router.onReset(() => {
    for (const id of Object.keys(users)) delete users[id];
    writeUsersFile(file, users);
  });

  const briefingOf = (who: Account): UserBriefing => {
    let briefing = users[who.id];
    if (!briefing) {
      briefing = { config: firstConfig(who), brief: null };
      users[who.id] = briefing;
    }
    return briefing;
  };
  const save = () => writeUsersFile(file, users);
  router.onUserDeleted((id) => dropUser(users, id, save));
  const account = (context: RequestContext) => bearerAccount(router, context);

  router.get("/briefing/morning/latest", (context) => {
    const who = account(context);
    if (!who) return;
    const { brief } = briefingOf(who);
    context.sendJson(200, brief ?? { empty: true });
  });

  router.put("/briefing/morning/config", (context) => {
    const who = account(context);
    if (!who) return;
    const briefing = briefingOf(who);
    const body = context.json();
    if (body === undefined || (isRecord(body) && Object.keys(body).length === 0)) {
      return context.sendJson(200, briefing.config);
    }
    if (isRecord(body) && Object.keys(body).length === 1 && "enabled" in body) {
      const switches = parseSwitchesBody(body);
      if (!switches.ok) return refuse(context, 400, switches.message);
      briefing.config = { ...briefing.config, briefingTypes: switches.value };
      save();
      return context.sendJson(200, briefing.config);
    }
    const parsed = parseConfigBody(body);
    if (!parsed.ok) return refuse(context, 400, parsed.message);
    briefing.config = parsed.value;
    save();
    context.sendJson(200, briefing.config);
  });

  router.post("/briefing/morning/generate", (context) => {
    const who = account(context);
    if (!who) return;
    if (context.query.get("type") !== "morning") return refuse(context, 400, "type must be morning");
    const symbols = watchlistSymbols(watchlists, who);
    if (symbols.length === 0) return context.sendJson(200, { reason: "empty_watchlist" });
    briefingOf(who).brief = writeBrief(symbols, new Date());
    save();
    context.sendJson(200, {});
  });
  router.get("/agents/presets", (context) => {
    if (!account(context)) return;
    context.sendJson(200, { presets: AGENT_PRESETS });
  });

  router.get("/agents/cron", (context) => {
    const who = account(context);
    if (!who) return;
    context.sendJson(200, briefingOf(who).cron ?? []);
  });

  router.post("/agents/cron", (context) => {
    const who = account(context);
    if (!who) return;
    const body = context.json();
    const preset = isRecord(body) ? body.preset : undefined;
    if (!AGENT_PRESETS.some((p) => p.id === preset)) return refuse(context, 400, "preset is not known");
    const briefing = briefingOf(who);
    briefing.cron = [{ preset: preset as string }];
    save();
    context.sendJson(200, briefing.cron);
  });
}
