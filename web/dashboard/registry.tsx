// The registry: every widget of the dashboard in its order (which decides the default arrangement,
// the drawing order and the first cell), with its title, body and default cell. Widgets that are
// not built yet have the one pending body.
import { type ComponentType, lazy, type ReactNode, Suspense } from "react";
import type { TranslateFn, TranslationKey } from "../foundation/i18n";
import { AiSummaryWidget } from "./aiSummary/AiSummaryWidget";
import { FomcCountdown, MacroReleaseCountdown } from "./calendars/Countdowns";
import { EarningsWeekWidget } from "./calendars/EarningsWeek";
import { EconomicEventsWidget } from "./calendars/EconomicEvents";
import { CryptoFearGreed } from "./calendars/FearGreed";
import { DividendCalendar, IpoCalendar } from "./calendars/Listings";
import { InsiderActivity } from "./flow/InsiderActivity";
import { ShortVolume } from "./flow/ShortVolume";
import type { DefaultCell } from "./grid/layouts";
import type { WidgetDefinition } from "./grid/types";
import { WidgetErrorBoundary } from "./grid/WidgetErrorBoundary";
import { MacroDashboard } from "./macro/MacroDashboard";
import { GlobalMarkets } from "./markets/GlobalMarkets";
import { MoversWidget } from "./movers/MoversWidget";
import { OvernightMovers } from "./movers/OvernightMovers";
import { NewsFeedWidget } from "./news/NewsFeed";
import {
  DarkPoolPrintsWidget,
  MarketTideWidget,
  OiChangeWidget,
  UnusualOptionsWidget,
} from "./optionsFlow/OptionsFlowWidgets";
import {
  MarketBreadthWidget,
  PoliticianTradesWidget,
  SectorRotationWidget,
  TreasuryYieldsWidget,
  WatchlistWidget,
} from "./overview/OverviewWidgets";
import { QuickCompareWidget } from "./quickCompare/QuickCompare";
import { CommoditiesForexWidget, CryptoTiles } from "./quotes/CryptoCommodities";
import { IndicesWidget } from "./quotes/IndicesWidget";
import { TopStocksWidget } from "./quotes/TopStocks";
import { TradingViewTabs } from "./tvWidgets/TradingViewTabs";
import type { MarketOverview } from "./types";

export type WidgetId =
  | "macro-dashboard"
  | "indices"
  | "global-markets"
  | "stocks"
  | "commodities-forex"
  | "movers"
  | "crypto"
  | "sectors"
  | "market-breadth"
  | "tv-widgets"
  | "ai-summary"
  | "portfolio"
  | "earnings"
  | "news"
  | "treasury-yields"
  | "watchlist"
  | "politician-trades"
  | "prediction-markets"
  | "economic-events"
  | "fomc-countdown"
  | "macro-release-countdown"
  | "ipo-calendar"
  | "dividend-calendar"
  | "crypto-fear-greed"
  | "energy-panel"
  | "onchain-panel"
  | "short-volume"
  | "insider-activity"
  | "quick-compare"
  | "overnight-movers"
  | "triggered-alerts-today"
  | "morning-brief-inline"
  | "unusual-options"
  | "market-tide"
  | "dark-pool-prints"
  | "oi-change";

interface RegistryEntry {
  id: WidgetId;
  cell: readonly [x: number, y: number, w: number, h: number, minW: number, minH: number];
  shippedIn?: string;
  transparent?: boolean;
  /** The name of a second crash box around the body. */
  innerBoundary?: string;
  /** The body scrolls vertically inside its cell. */
  scrolls?: boolean;
  /** The widget's body; without one the pending body shows. */
  Body?: ComponentType;
  /** The label of the loading body while a lazy body's code arrives; without one nothing shows. */
  loadingKey?: TranslationKey;
  /** A body with tabs instead, told each tab change. */
  TabbedBody?: ComponentType<{ onTabChange: (tab: string) => void }>;
}

const MorningBriefCard = lazy(async () => ({
  default: (await import("../chat/morningBrief/MorningBriefCard")).MorningBriefCard,
}));

const PortfolioWidget = lazy(async () => ({
  default: (await import("../portfolio/widget")).PortfolioWidget,
}));

const EnergyPanel = lazy(async () => ({
  default: (await import("./energy/EnergyPanel")).EnergyPanel,
}));

const OnChainPanel = lazy(async () => ({
  default: (await import("./onchain/OnChainPanel")).OnChainPanel,
}));

const PredictionMarkets = lazy(async () => ({
  default: (await import("./prediction/PredictionMarkets")).PredictionMarkets,
}));

const TriggeredAlertsToday = lazy(async () => ({
  default: (await import("../alerts/TriggeredAlertsToday")).TriggeredAlertsToday,
}));

export const WIDGET_REGISTRY: readonly RegistryEntry[] = [
  { id: "macro-dashboard", cell: [0, 0, 12, 10, 6, 6], Body: MacroDashboard },
  { id: "indices", cell: [0, 8, 12, 4, 6, 4], Body: IndicesWidget },
  { id: "global-markets", cell: [0, 19, 4, 6, 3, 5], shippedIn: "2026-05-14", Body: GlobalMarkets },
  { id: "stocks", cell: [0, 12, 5, 7, 3, 5], Body: TopStocksWidget },
  { id: "commodities-forex", cell: [5, 12, 3, 5, 3, 4], scrolls: true, Body: CommoditiesForexWidget },
  { id: "movers", cell: [8, 12, 4, 6, 3, 6], Body: MoversWidget },
  { id: "crypto", cell: [5, 17, 3, 4, 2, 4], scrolls: true, Body: CryptoTiles },
  { id: "sectors", cell: [0, 19, 5, 6, 4, 6], Body: SectorRotationWidget },
  { id: "market-breadth", cell: [8, 18, 4, 5, 2, 4], Body: MarketBreadthWidget },
  { id: "tv-widgets", cell: [0, 25, 8, 11, 4, 8], transparent: true, TabbedBody: TradingViewTabs },
  { id: "ai-summary", cell: [8, 23, 4, 8, 3, 8], Body: AiSummaryWidget },
  { id: "portfolio", cell: [8, 31, 4, 6, 3, 6], Body: PortfolioWidget },
  { id: "earnings", cell: [0, 36, 3, 7, 2, 5], scrolls: true, Body: EarningsWeekWidget },
  { id: "news", cell: [3, 36, 3, 7, 2, 5], Body: NewsFeedWidget },
  { id: "treasury-yields", cell: [6, 37, 3, 6, 2, 5], Body: TreasuryYieldsWidget },
  { id: "watchlist", cell: [9, 37, 3, 7, 2, 5], Body: WatchlistWidget },
  { id: "politician-trades", cell: [0, 43, 3, 7, 2, 5], Body: PoliticianTradesWidget },
  { id: "prediction-markets", cell: [3, 43, 3, 7, 2, 5], Body: PredictionMarkets },
  { id: "economic-events", cell: [6, 43, 3, 7, 2, 5], Body: EconomicEventsWidget },
  { id: "fomc-countdown", cell: [9, 44, 3, 7, 2, 6], Body: FomcCountdown },
  { id: "macro-release-countdown", cell: [0, 50, 3, 6, 2, 6], Body: MacroReleaseCountdown },
  { id: "ipo-calendar", cell: [3, 50, 3, 6, 2, 5], Body: IpoCalendar },
  { id: "dividend-calendar", cell: [6, 50, 3, 6, 2, 5], Body: DividendCalendar },
  { id: "crypto-fear-greed", cell: [9, 51, 3, 5, 2, 5], Body: CryptoFearGreed },
  {
    id: "energy-panel",
    cell: [0, 56, 12, 8, 6, 8],
    innerBoundary: "Energy Panel",
    Body: EnergyPanel,
    loadingKey: "dashboard.energy.loading",
  },
  {
    id: "onchain-panel",
    cell: [0, 64, 12, 12, 6, 10],
    innerBoundary: "On-Chain Panel",
    Body: OnChainPanel,
    loadingKey: "dashboard.onchain.loading",
  },
  { id: "short-volume", cell: [0, 76, 6, 8, 3, 6], Body: ShortVolume },
  { id: "insider-activity", cell: [6, 76, 6, 8, 3, 6], Body: InsiderActivity },
  { id: "quick-compare", cell: [0, 84, 6, 8, 4, 6], Body: QuickCompareWidget },
  {
    id: "overnight-movers",
    cell: [6, 84, 6, 8, 4, 6],
    innerBoundary: "Overnight Movers",
    Body: OvernightMovers,
  },
  {
    id: "triggered-alerts-today",
    cell: [0, 92, 6, 7, 3, 4],
    innerBoundary: "Triggered Alerts Today",
    Body: TriggeredAlertsToday,
  },
  {
    id: "morning-brief-inline",
    cell: [6, 92, 6, 7, 4, 6],
    innerBoundary: "Morning Brief",
    Body: MorningBriefCard,
  },
  { id: "unusual-options", cell: [0, 99, 6, 7, 3, 6], shippedIn: "2026-05-21", Body: UnusualOptionsWidget },
  { id: "market-tide", cell: [6, 99, 6, 7, 3, 6], shippedIn: "2026-05-21", Body: MarketTideWidget },
  { id: "dark-pool-prints", cell: [0, 106, 6, 7, 3, 6], shippedIn: "2026-05-21", Body: DarkPoolPrintsWidget },
  { id: "oi-change", cell: [6, 106, 6, 7, 3, 6], shippedIn: "2026-05-21", Body: OiChangeWidget },
];

/** The body of a widget whose code is still on its way. */
function WidgetLoading({ label }: { label: string }) {
  return (
    // biome-ignore lint/a11y/useSemanticElements: a loading announcement, not a form output.
    <div role="status" className="flex h-full items-center justify-center p-3 text-xs text-zinc-500">
      {label}
    </div>
  );
}

const OPTIONS_FLOW_IDS: ReadonlySet<WidgetId> = new Set([
  "unusual-options",
  "market-tide",
  "dark-pool-prints",
  "oi-change",
]);

/** The body of a widget that is not built yet. */
function PendingWidget({ id, text }: { id: WidgetId; text: string }) {
  return (
    <div
      data-widget-pending={id}
      className="flex h-full items-center justify-center p-3 text-center text-xs text-zinc-500"
    >
      {text}
    </div>
  );
}

function bodyOf(entry: RegistryEntry, t: TranslateFn, onTabChange: (tab: string) => void): ReactNode {
  let body: ReactNode = entry.TabbedBody ? (
    <entry.TabbedBody onTabChange={onTabChange} />
  ) : entry.Body ? (
    <Suspense fallback={entry.loadingKey ? <WidgetLoading label={t(entry.loadingKey)} /> : null}>
      <entry.Body />
    </Suspense>
  ) : (
    <PendingWidget id={entry.id} text={t("dashboard.widget.pending")} />
  );
  if (entry.innerBoundary)
    body = <WidgetErrorBoundary widgetName={entry.innerBoundary}>{body}</WidgetErrorBoundary>;
  if (entry.scrolls) body = <div className="h-full overflow-y-auto">{body}</div>;
  return body;
}

const cellOf = ({ cell: [x, y, w, h, minW, minH] }: RegistryEntry): DefaultCell => ({
  x,
  y,
  w,
  h,
  minW,
  minH,
});

/**
 * The widget list of the dashboard: the registry in order, then the pins' widgets. It needs an
 * overview: the panel builds nothing before the first one arrives.
 */
export function buildDashboardWidgets(
  _overview: MarketOverview,
  pins: readonly WidgetDefinition[],
  t: TranslateFn,
  onTabChange: (tab: string) => void,
  config: { optionsFlowEnabled?: boolean } = {},
): WidgetDefinition[] {
  // Only an explicit "off" of the remote configuration drops the options-flow widgets.
  const entries =
    config.optionsFlowEnabled === false
      ? WIDGET_REGISTRY.filter((entry) => !OPTIONS_FLOW_IDS.has(entry.id))
      : WIDGET_REGISTRY;
  const builtIn = entries.map((entry): WidgetDefinition => {
    const definition: WidgetDefinition = {
      id: entry.id,
      title: t(`dashboard.widget.${entry.id}`),
      component: bodyOf(entry, t, onTabChange),
      defaultLayout: cellOf(entry),
    };
    if (entry.shippedIn) definition.shippedIn = entry.shippedIn;
    if (entry.transparent) definition.transparent = true;
    return definition;
  });
  return [...builtIn, ...pins];
}

function sameDefinition(a: WidgetDefinition, b: WidgetDefinition): boolean {
  const cell = (d: WidgetDefinition) => Object.values(d.defaultLayout).join(",");
  return (
    a.id === b.id &&
    a.title === b.title &&
    a.shippedIn === b.shippedIn &&
    a.transparent === b.transparent &&
    a.onRemove === b.onRemove &&
    cell(a) === cell(b)
  );
}

/**
 * Keeps the identity of definitions that did not change between two builds (and of the list when
 * none did), so that a rebuild re-renders and remounts no widget.
 */
export function keepIdentity(
  previous: readonly WidgetDefinition[],
  next: readonly WidgetDefinition[],
): readonly WidgetDefinition[] {
  const byId = new Map(previous.map((definition) => [definition.id, definition]));
  const kept = next.map((definition) => {
    const old = byId.get(definition.id);
    return old && sameDefinition(old, definition) ? old : definition;
  });
  return kept.length === previous.length && kept.every((definition, i) => definition === previous[i])
    ? previous
    : kept;
}
