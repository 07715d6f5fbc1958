// The service's start-up configuration: GET /app/config answers the version as acceptable and one
// announcement dismissible for good; POST /app/announcement/:id/dismiss takes a dismissal (204).
// A test picks another answer with "POST /__standin/app-config" {scenario, dismissible?, ctaUrl?}:
// "forced-update", "hero", "update-required", "options-flow-off", "error" (500) or "slow" (the
// usual answer after `delayMs`, 3 s by default); "DELETE /__standin/app-config" goes back to it.
// End-to-end suites that are not about these notices start the stand-in "quiet" (no announcement,
// `setAppConfigBase`), so that no dialog covers the workspace they drive; a reset keeps that base.
import type { Router } from "../router";

export const APP_CONFIG_SCENARIOS = [
  "ok",
  "quiet",
  "forced-update",
  "hero",
  "update-required",
  "options-flow-off",
  "error",
  "slow",
] as const;
export type AppConfigScenario = (typeof APP_CONFIG_SCENARIOS)[number];

export interface AppConfigScript {
  scenario: AppConfigScenario;
  dismissible: boolean;
  /** An address for the notice's button; none when absent. */
  ctaUrl?: string;
  delayMs: number;
}

export const WELCOME_ANNOUNCEMENT_ID = "welcome-2026-12";

const WELCOME_BODY = [
  "Here is what is new this month:",
  "",
  "- **Side rails** you can resize",
  "- A faster market dashboard",
  "",
  "Read the [release notes](https://zuvo.example/releases).",
].join("\n");

const DEFAULT_SCRIPT: AppConfigScript = { scenario: "ok", dismissible: true, delayMs: 3_000 };
const MAX_DELAY_MS = 10_000;

function answerFor(script: AppConfigScript): Record<string, unknown> {
  const base = {
    versionStatus: "ok",
    latestVersion: null,
    forceUpdate: null,
    optionsFlowEnabled: true,
    announcement: {
      id: WELCOME_ANNOUNCEMENT_ID,
      type: "announcement",
      mode: "once_forever",
      title: "Welcome to the December release",
      icon: "★",
      bodyMarkdown: WELCOME_BODY,
      ctaLabel: "Got it",
      dismissible: true,
    },
  };
  const cta = script.ctaUrl === undefined ? {} : { ctaUrl: script.ctaUrl };
  switch (script.scenario) {
    case "forced-update":
      return {
        ...base,
        versionStatus: "update_required",
        latestVersion: "99.0.0",
        announcement: null,
        forceUpdate: {
          title: "Time to update",
          body: "This version is no longer supported.",
          illustration: "rocket",
          ctaLabel: "Update Now",
          secondaryLabel: "Later",
          dismissible: script.dismissible,
          ...cta,
        },
      };
    case "hero":
    case "update-required":
      return {
        ...base,
        announcement: {
          id: script.scenario === "hero" ? "hero-2026-12" : "update-required-2026-12",
          type: script.scenario === "hero" ? "announcement" : "update_required",
          ...(script.scenario === "hero" ? { presentation: "hero" } : {}),
          mode: "every_open",
          title: script.scenario === "hero" ? "Meet the new terminal" : "Update required",
          bodyMarkdown: "A new version is ready.\nIt takes a minute.",
          illustration: "sparkles",
          secondaryLabel: "Not now",
          dismissible: script.dismissible,
          ...cta,
        },
      };
    case "quiet":
      return { ...base, announcement: null };
    case "options-flow-off":
      return { ...base, announcement: null, optionsFlowEnabled: false };
    default:
      return base;
  }
}

function scriptFrom(body: unknown): AppConfigScript | string {
  const b = (typeof body === "object" && body !== null ? body : {}) as Record<string, unknown>;
  if (typeof b.scenario !== "string" || !(APP_CONFIG_SCENARIOS as readonly string[]).includes(b.scenario))
    return `scenario must be one of ${APP_CONFIG_SCENARIOS.join(", ")}`;
  if (b.ctaUrl !== undefined && typeof b.ctaUrl !== "string") return "ctaUrl must be a string";
  if (b.delayMs !== undefined && (typeof b.delayMs !== "number" || b.delayMs < 0))
    return "delayMs must be >= 0";
  return {
    scenario: b.scenario as AppConfigScenario,
    dismissible: b.dismissible !== false,
    ...(typeof b.ctaUrl === "string" ? { ctaUrl: b.ctaUrl } : {}),
    delayMs: Math.min(typeof b.delayMs === "number" ? b.delayMs : DEFAULT_SCRIPT.delayMs, MAX_DELAY_MS),
  };
}

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

const bases = new WeakMap<Router, (scenario: AppConfigScenario) => void>();

/** The answer a stand-in gives when nothing is scripted, also after a reset. */
export function setAppConfigBase(router: Router, scenario: AppConfigScenario): void {
  bases.get(router)?.(scenario);
}

export function register(router: Router): void {
  let base: AppConfigScript = DEFAULT_SCRIPT;
  let script: AppConfigScript = base;
  bases.set(router, (scenario) => {
    base = { ...DEFAULT_SCRIPT, scenario };
    script = base;
  });
  router.onReset(() => {
    script = base;
  });

  router.get("/app/config", async (context) => {
    const current = script;
    if (current.scenario === "error") return context.sendJson(500, { message: "app config unavailable" });
    if (current.scenario === "slow") await pause(current.delayMs);
    context.sendJson(200, answerFor(current));
  });

  router.post("/app/announcement/:id/dismiss", (context) => context.send(204));

  router.onControl("POST", "app-config", (body) => {
    const next = scriptFrom(body);
    if (typeof next === "string") return { status: 400, value: { message: next } };
    script = next;
    return { status: 204 };
  });
  router.onControl("DELETE", "app-config", () => {
    script = base;
    return { status: 204 };
  });
}
