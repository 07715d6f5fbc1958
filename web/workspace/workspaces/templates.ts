// The built-in desk templates and their dashboard arrangements.
import { type DashboardLayouts, layoutsFromCells, type WidgetLayoutItem } from "../../dashboard/grid/layouts";

export type TemplateIcon = "Globe" | "Bitcoin" | "Building2" | "CalendarClock" | "Sun" | "Activity";

export interface TemplateLayoutItem extends WidgetLayoutItem {
  minW: number;
  minH: number;
}

export interface DeskTemplate {
  id: string;
  name: string;
  nameEs: string;
  description: string;
  descriptionEs: string;
  icon: TemplateIcon;
  /** Cells of the widest breakpoint, on 12 columns. */
  layout: TemplateLayoutItem[];
  preferredWatchlistSeed?: string[];
}

const cell = (i: string, x: number, y: number, w: number, h: number, minW: number, minH: number) => ({
  i,
  x,
  y,
  w,
  h,
  minW,
  minH,
});

export const DESK_TEMPLATES: readonly DeskTemplate[] = [
  {
    id: "macro",
    name: "Macro Desk",
    nameEs: "Mesa de Macro",
    description: "Yields, FX, energy and central-bank events at a glance.",
    descriptionEs: "Tipos, divisas, energía y bancos centrales de un vistazo.",
    icon: "Globe",
    layout: [
      cell("macro-dashboard", 0, 0, 12, 6, 6, 5),
      cell("global-markets", 0, 6, 12, 5, 6, 5),
      cell("treasury-yields", 0, 11, 4, 5, 2, 4),
      cell("commodities-forex", 4, 11, 4, 5, 3, 4),
      cell("energy-panel", 8, 11, 4, 5, 3, 4),
      cell("economic-events", 0, 16, 4, 6, 2, 4),
      cell("fomc-countdown", 4, 16, 4, 6, 2, 4),
      cell("news", 8, 16, 4, 6, 2, 4),
    ],
    preferredWatchlistSeed: ["^GSPC", "^VIX", "^TNX", "DX-Y.NYB", "GC=F", "CL=F", "EURUSD=X"],
  },
  {
    id: "crypto",
    name: "Crypto Trader",
    nameEs: "Mesa Cripto",
    description: "Majors, on-chain TVL, fear & greed, prediction markets.",
    descriptionEs: "Majors, TVL on-chain, fear & greed y mercados de predicción.",
    icon: "Bitcoin",
    layout: [
      cell("crypto", 0, 0, 3, 4, 2, 3),
      cell("crypto-fear-greed", 3, 0, 3, 4, 2, 3),
      cell("tv-widgets", 6, 0, 6, 10, 4, 6),
      cell("onchain-panel", 0, 4, 6, 10, 6, 9),
      cell("prediction-markets", 0, 14, 6, 6, 2, 4),
      cell("news", 6, 10, 6, 10, 2, 4),
      cell("global-markets", 0, 20, 12, 5, 6, 5),
    ],
    preferredWatchlistSeed: ["BTC-USD", "ETH-USD", "SOL-USD", "AVAX-USD", "LINK-USD"],
  },
  {
    id: "ibex",
    name: "IBEX Desk",
    nameEs: "Mesa IBEX",
    description: "IBEX 35 + European movers, sectors, ECB calendar.",
    descriptionEs: "IBEX 35, movers europeos, sectores y calendario BCE.",
    icon: "Building2",
    layout: [
      cell("indices", 0, 0, 12, 5, 6, 3),
      cell("movers", 0, 5, 6, 7, 3, 4),
      cell("sectors", 6, 5, 6, 7, 4, 4),
      cell("watchlist", 0, 12, 4, 7, 2, 3),
      cell("economic-events", 4, 12, 4, 7, 2, 3),
      cell("news", 8, 12, 4, 7, 2, 4),
    ],
    preferredWatchlistSeed: ["^IBEX", "ITX.MC", "SAN.MC", "BBVA.MC", "IBE.MC", "REP.MC"],
  },
  {
    id: "earnings",
    name: "Earnings Calendar Desk",
    nameEs: "Mesa de Calendario de Resultados",
    description: "Upcoming earnings, IPOs, dividends + AI digest.",
    descriptionEs: "Próximos resultados, OPVs, dividendos y resumen IA.",
    icon: "CalendarClock",
    layout: [
      cell("earnings", 0, 0, 6, 7, 2, 4),
      cell("ai-summary", 6, 0, 6, 9, 3, 6),
      cell("ipo-calendar", 0, 7, 3, 6, 2, 4),
      cell("dividend-calendar", 3, 7, 3, 6, 2, 4),
      cell("insider-activity", 0, 13, 6, 7, 3, 5),
      cell("politician-trades", 6, 9, 6, 5, 2, 4),
      cell("news", 6, 14, 6, 6, 2, 4),
    ],
    preferredWatchlistSeed: ["NVDA", "AAPL", "MSFT", "AMZN", "META"],
  },
  {
    id: "today",
    name: "Today",
    nameEs: "Hoy",
    description:
      "Overnight movers, fired alerts and your AI morning brief — your pre-market routine in one panel.",
    descriptionEs:
      "Movimientos nocturnos, alertas activadas y tu Morning Brief con IA — tu rutina pre-apertura en un panel.",
    icon: "Sun",
    layout: [
      cell("overnight-movers", 0, 0, 6, 8, 3, 5),
      cell("triggered-alerts-today", 6, 0, 6, 4, 3, 3),
      cell("morning-brief-inline", 0, 8, 12, 6, 6, 4),
      cell("news", 0, 14, 12, 6, 6, 4),
    ],
  },
  {
    id: "flow",
    name: "Flow Command Center",
    nameEs: "Centro de Flow",
    description: "Unusual options, market tide, dark pool and OI — Pro tape first.",
    descriptionEs: "Opciones inusuales, market tide, dark pool y OI — tape Pro arriba.",
    icon: "Activity",
    layout: [
      cell("unusual-options", 0, 0, 6, 7, 3, 6),
      cell("market-tide", 6, 0, 6, 7, 3, 6),
      cell("dark-pool-prints", 0, 7, 6, 7, 3, 6),
      cell("oi-change", 6, 7, 6, 7, 3, 6),
      cell("movers", 0, 14, 6, 7, 3, 4),
      cell("indices", 6, 14, 6, 5, 4, 3),
    ],
    preferredWatchlistSeed: ["SPY", "QQQ", "NVDA", "AAPL", "TSLA"],
  },
];

/** The templates the picker offers. */
export const PICKER_TEMPLATE_IDS: readonly string[] = ["macro", "crypto"];

export function findTemplate(id: string): DeskTemplate | undefined {
  return DESK_TEMPLATES.find((template) => template.id === id);
}

/** A template's cells as the dashboard's three saved breakpoints (the grid's own default builder). */
export function templateToLayouts(items: readonly WidgetLayoutItem[]): DashboardLayouts {
  return layoutsFromCells(items);
}
