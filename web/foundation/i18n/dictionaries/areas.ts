// Every area of the dictionaries with its four languages, as written. The page never loads this
// module (it would carry every language at once): it gives the dictionaries their types and lets
// tests check the areas against each other.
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
export const AREAS = [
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
