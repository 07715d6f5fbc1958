// What the service says about this program at start: whether the version is still acceptable, an
// announcement to show, and whether the options-flow widgets may show. The answer is not trusted:
// every field is read by type, links keep only http(s) targets and a colour only a colour value.
import { httpUrl } from "../../shell/opener";

export type Illustration = "rocket" | "wrench" | "globe" | "sparkles";
export type AnnouncementType = "announcement" | "maintenance" | "update_available" | "update_required";

export interface ForceUpdateNotice {
  title: string;
  body?: string;
  illustration: Illustration;
  ctaLabel?: string;
  /** Only an http(s) address survives. */
  ctaUrl?: string;
  secondaryLabel?: string;
  dismissible: boolean;
}

export interface Announcement {
  id: string;
  type: AnnouncementType;
  presentation?: string;
  /** "every_open", "once_forever", or anything else: once per page load. */
  mode: string;
  title?: string;
  subtitle?: string;
  bodyMarkdown?: string;
  icon?: string;
  /** Only a plain colour value survives. */
  accentColor?: string;
  illustration: Illustration;
  ctaLabel?: string;
  ctaUrl?: string;
  secondaryLabel?: string;
  dismissible: boolean;
}

export interface AppConfig {
  versionStatus: string;
  latestVersion: string | null;
  forceUpdate: ForceUpdateNotice | null;
  announcement: Announcement | null;
  optionsFlowEnabled: boolean;
}

export interface AppConfigQuery {
  app: string;
  platform: string;
  version: string;
  locale?: string;
  deviceId?: string | null;
  token?: string | null;
}

const ILLUSTRATIONS: ReadonlySet<string> = new Set(["rocket", "wrench", "globe", "sparkles"]);
const TYPES: ReadonlySet<string> = new Set([
  "announcement",
  "maintenance",
  "update_available",
  "update_required",
]);

// A hex colour, a named colour, or rgb/hsl with numbers only: nothing that can load or run anything.
const COLOUR =
  /^(#[0-9a-f]{3,4}|#[0-9a-f]{6}|#[0-9a-f]{8}|[a-z]{3,30}|(rgb|rgba|hsl|hsla)\(\s*[-0-9.%\s,/deg]{1,60}\))$/i;

/** The colour when it is a plain colour value, else null. */
export function safeColour(value: unknown): string | null {
  if (typeof value !== "string") return null;
  const colour = value.trim();
  return COLOUR.test(colour) ? colour : null;
}

function record(value: unknown): Record<string, unknown> | null {
  return typeof value === "object" && value !== null && !Array.isArray(value)
    ? (value as Record<string, unknown>)
    : null;
}

const text = (value: unknown): string | undefined =>
  typeof value === "string" && value !== "" ? value : undefined;

function illustration(value: unknown): Illustration {
  return typeof value === "string" && ILLUSTRATIONS.has(value) ? (value as Illustration) : "rocket";
}

/** Drops undefined fields so the optional ones are either there with a value or absent. */
function defined<T extends object>(value: T): T {
  return Object.fromEntries(Object.entries(value).filter(([, v]) => v !== undefined)) as T;
}

export function parseForceUpdate(value: unknown): ForceUpdateNotice | null {
  const r = record(value);
  if (!r) return null;
  return defined({
    title: typeof r.title === "string" ? r.title : "",
    body: text(r.body),
    illustration: illustration(r.illustration),
    ctaLabel: text(r.ctaLabel),
    ctaUrl: httpUrl(r.ctaUrl) ?? undefined,
    secondaryLabel: text(r.secondaryLabel),
    dismissible: r.dismissible === true,
  });
}

export function parseAnnouncement(value: unknown): Announcement | null {
  const r = record(value);
  if (!r) return null;
  const id = typeof r.id === "number" ? String(r.id) : r.id;
  if (typeof id !== "string" || id === "") return null;
  const type =
    typeof r.type === "string" && TYPES.has(r.type) ? (r.type as AnnouncementType) : "announcement";
  return defined({
    id,
    type,
    presentation: text(r.presentation),
    mode: typeof r.mode === "string" ? r.mode : "",
    title: text(r.title),
    subtitle: text(r.subtitle),
    bodyMarkdown: text(r.bodyMarkdown),
    icon: text(r.icon),
    accentColor: safeColour(r.accentColor) ?? undefined,
    illustration: illustration(r.illustration),
    ctaLabel: text(r.ctaLabel),
    ctaUrl: httpUrl(r.ctaUrl) ?? undefined,
    secondaryLabel: text(r.secondaryLabel),
    dismissible: r.dismissible === true,
  });
}

/** The answer read field by field; anything missing or of the wrong type takes its default. */
export function parseAppConfig(value: unknown): AppConfig {
  const r = record(value) ?? {};
  return {
    versionStatus: typeof r.versionStatus === "string" ? r.versionStatus : "ok",
    latestVersion: typeof r.latestVersion === "string" ? r.latestVersion : null,
    forceUpdate: parseForceUpdate(r.forceUpdate),
    announcement: parseAnnouncement(r.announcement),
    optionsFlowEnabled: r.optionsFlowEnabled !== false,
  };
}

/** "/app/config" with app, platform, version and (when given) locale, in that order. */
export function appConfigPath(query: AppConfigQuery): string {
  const params = new URLSearchParams();
  params.set("app", query.app);
  params.set("platform", query.platform);
  params.set("version", query.version);
  if (query.locale) params.set("locale", query.locale);
  return `/app/config?${params.toString()}`;
}

/** Whether an announcement opens as the full-window notice rather than the dialog. */
export function isHeroAnnouncement(announcement: Announcement): boolean {
  return announcement.presentation === "hero" || announcement.type === "update_required";
}
