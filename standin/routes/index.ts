// Every route module of the stand-in. Each exports `register(router)`; add yours to the list.
import type { Router } from "../router";
import * as activity from "./activity";
import * as alerts from "./alerts";
import * as analytics from "./analytics";
import * as apiProbe from "./api-probe";
import * as appConfig from "./appConfig";
import * as assets from "./assets";
import * as attachments from "./attachments";
import * as auth from "./auth";
import * as bots from "./bots";
import * as briefing from "./briefing";
import * as brokerage from "./brokerage";
import * as calendars from "./calendars";
import * as chat from "./chat";
import * as deviceTokens from "./deviceTokens";
import * as heatmap from "./heatmap";
import * as market from "./market";
import * as marketMovers from "./marketMovers";
import * as marketOutlook from "./marketOutlook";
import * as memory from "./memory";
import * as messaging from "./messaging";
import * as news from "./news";
import * as notes from "./notes";
import * as optionsFlow from "./optionsFlow";
import * as portfolio from "./portfolio";
import * as quotes from "./quotes";
import * as reports from "./reports";
import * as research from "./research";
import * as researchWidgets from "./researchWidgets";
import * as screener from "./screener";
import * as sections from "./sections";
import * as status from "./status";
import * as updater from "./updater";
import * as watchlists from "./watchlists";

export interface RouteModule {
  register(router: Router): void;
}

export const ROUTE_MODULES: readonly RouteModule[] = [
  apiProbe,
  auth,
  chat,
  activity,
  attachments,
  // Before market: its "/movers/:kind" would answer these movers lists with 404.
  marketMovers,
  market,
  quotes,
  reports,
  sections,
  assets,
  watchlists,
  notes,
  portfolio,
  brokerage,
  analytics,
  alerts,
  updater,
  appConfig,
  briefing,
  research,
  deviceTokens,
  messaging,
  bots,
  news,
  calendars,
  memory,
  screener,
  researchWidgets,
  optionsFlow,
  status,
  heatmap,
  marketOutlook,
];
