import type { DictionaryTree, LeafKeys, UiLocale } from "../types";
import { activity } from "./activity";
import { alerts } from "./alerts";
import { appConfig } from "./appConfig";
import { asset } from "./asset";
import { assetAi } from "./assetAi";
import { assetFacts } from "./assetFacts";
import { assetNotes } from "./assetNotes";
import { assetSections } from "./assetSections";
import { backup } from "./backup";
import { botPortfolio } from "./botPortfolio";
import { brokerage } from "./brokerage";
import { chat } from "./chat";
import { chatAnswers } from "./chatAnswers";
import { chatDocuments } from "./chatDocuments";
import { chatPanel } from "./chatPanel";
import { command } from "./command";
import { dashboard } from "./dashboard";
import { dashboardCharts } from "./dashboardCharts";
import { dashboardFeeds } from "./dashboardFeeds";
import { dashboardQuotes } from "./dashboardQuotes";
import { dashboardResearch } from "./dashboardResearch";
import { dashboardScreener } from "./dashboardScreener";
import { dashboardWidgets } from "./dashboardWidgets";
import { foundation } from "./foundation";
import { onboarding } from "./onboarding";
import { osNotifications } from "./osNotifications";
import { portfolio } from "./portfolio";
import { portfolioAnalytics } from "./portfolioAnalytics";
import { push } from "./push";
import { rails } from "./rails";
import { research } from "./research";
import { session } from "./session";
import { settings } from "./settings";
import { serviceStatus } from "./status";
import { updater } from "./updater";
import { watchlists } from "./watchlists";
import { widgetAi } from "./widgetAi";
import { workspace } from "./workspace";
import { workspaces } from "./workspaces";

/*
 * The dictionaries are kept in areas, one folder per part of the product, each with one file per
 * language; a language file is typed against its area's English file, so a missing or stray key
 * is a compile error there. To add texts: add keys to the area's four files (or add an area folder
 * like ./chat and list it here). Two areas may share a section but never a leaf.
 */
const AREAS = [
  alerts,
  foundation,
  chat,
  chatPanel,
  chatAnswers,
  workspace,
  command,
  workspaces,
  session,
  dashboard,
  dashboardFeeds,
  dashboardQuotes,
  dashboardScreener,
  dashboardResearch,
  dashboardWidgets,
  dashboardCharts,
  watchlists,
  portfolio,
  portfolioAnalytics,
  botPortfolio,
  brokerage,
  asset,
  assetNotes,
  assetAi,
  assetFacts,
  research,
  assetSections,
  settings,
  updater,
  appConfig,
  rails,
  widgetAi,
  onboarding,
  push,
  activity,
  chatDocuments,
  backup,
  serviceStatus,
  osNotifications,
] as const;

type Area = (typeof AREAS)[number];
type UnionToIntersection<U> = (U extends unknown ? (value: U) => void : never) extends (
  value: infer I,
) => void
  ? I
  : never;

/** The complete English dictionary: every key of every area. */
export type EnglishDictionary = UnionToIntersection<Area["en"]>;

/** A dotted key of a text in the English dictionary ("g8.retry"). */
export type TranslationKey = LeafKeys<EnglishDictionary>;

function mergeInto(target: Record<string, string | DictionaryTree>, source: DictionaryTree): void {
  for (const [name, value] of Object.entries(source)) {
    const existing = Object.hasOwn(target, name) ? target[name] : undefined;
    if (typeof value === "string" || existing === undefined || typeof existing === "string") {
      Object.defineProperty(target, name, { value: copyTree(value), enumerable: true, writable: true });
    } else {
      mergeInto(existing as Record<string, string | DictionaryTree>, value);
    }
  }
}

function copyTree(value: string | DictionaryTree): string | DictionaryTree {
  if (typeof value === "string") return value;
  const out: Record<string, string | DictionaryTree> = {};
  mergeInto(out, value);
  return out;
}

function mergeAreas(locale: UiLocale): DictionaryTree {
  const out: Record<string, string | DictionaryTree> = {};
  for (const area of AREAS) mergeInto(out, area[locale] as DictionaryTree);
  return out;
}

/** The four dictionaries. German and French leave "chat.welcome.tagline" to English. */
export const TRANSLATIONS: { readonly [L in UiLocale]: DictionaryTree } = {
  en: mergeAreas("en"),
  es: mergeAreas("es"),
  de: mergeAreas("de"),
  fr: mergeAreas("fr"),
};

/** The areas as written, for checks that no two areas define the same text. */
export const DICTIONARY_AREAS: readonly { readonly [L in UiLocale]: DictionaryTree }[] = AREAS;
