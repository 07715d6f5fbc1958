// The dashboard's chart cell: five tabs whose panes are all mounted at once and stacked, so a
// switch hides a pane without reloading its embed or stopping its heat map's timers.
import { ArrowLeftRight, Bitcoin, CalendarDays, Filter, LayoutGrid, type LucideIcon } from "lucide-react";
import { lazy, type ReactNode, Suspense, useEffect, useState } from "react";
import { onAppEvent } from "../../foundation/events";
import { type TranslationKey, useT } from "../../foundation/i18n";
import { WidgetErrorBoundary } from "../grid/WidgetErrorBoundary";
import { Screener } from "../screener";
import { TradingViewWidget } from "./TradingViewWidget";

const SectorHeatmap = lazy(() => import("../heatmap/SectorHeatmap"));
const CryptoHeatmap = lazy(() => import("../heatmap/CryptoHeatmap"));

type ChartTabId = "heatmap" | "crypto-heatmap" | "screener" | "calendar" | "forex-rates";

const EVENTS_CONFIG = {
  width: "100%",
  height: "100%",
  locale: "en",
  colorTheme: "dark",
  isTransparent: false,
  importanceFilter: "-1,0,1",
  countryFilter: "us,eu,gb,jp,cn,ca,au",
} as const;

const FOREX_CONFIG = {
  width: "100%",
  height: "100%",
  currencies: ["EUR", "USD", "JPY", "GBP", "CHF", "AUD", "CAD", "NZD"],
  locale: "en",
} as const;

function Fallback({ text }: { text: string }) {
  return <p className="flex h-full items-center justify-center text-xs text-zinc-500">{text}</p>;
}

interface Tab {
  id: ChartTabId;
  label: TranslationKey;
  icon: LucideIcon;
}

const TABS: readonly Tab[] = [
  { id: "heatmap", label: "dashboard.tab.heatmap", icon: LayoutGrid },
  { id: "crypto-heatmap", label: "dashboard.tab.cryptoHeatmap", icon: Bitcoin },
  { id: "screener", label: "dashboard.tab.screener", icon: Filter },
  { id: "calendar", label: "dashboard.tab.calendar", icon: CalendarDays },
  { id: "forex-rates", label: "dashboard.tab.forexRates", icon: ArrowLeftRight },
];

export interface TradingViewTabsProps {
  /** Told the tab id on every change. */
  onTabChange?: (tab: string) => void;
}

export function TradingViewTabs({ onTabChange }: TradingViewTabsProps) {
  const t = useT();
  const [active, setActive] = useState<ChartTabId>("heatmap");
  const panes: Record<ChartTabId, ReactNode> = {
    heatmap: (
      <WidgetErrorBoundary widgetName="Sector Heatmap">
        <Suspense fallback={<Fallback text={t("dashboard.heatmap.loadingSector")} />}>
          <SectorHeatmap />
        </Suspense>
      </WidgetErrorBoundary>
    ),
    "crypto-heatmap": (
      <WidgetErrorBoundary widgetName="Crypto Heatmap">
        <Suspense fallback={<Fallback text={t("dashboard.heatmap.loadingCrypto")} />}>
          <CryptoHeatmap />
        </Suspense>
      </WidgetErrorBoundary>
    ),
    screener: <Screener />,
    calendar: <TradingViewWidget widgetType="events" config={EVENTS_CONFIG} />,
    "forex-rates": <TradingViewWidget widgetType="forex-cross-rates" config={FOREX_CONFIG} />,
  };
  const choose = (id: ChartTabId) => {
    setActive(id);
    onTabChange?.(id);
  };
  // A command that focuses the sector heat map brings its tab forward, or it would act unseen.
  useEffect(
    () =>
      onAppEvent("zuvo:focus-widget", (detail) => {
        if (detail?.widget !== "sector-heatmap") return;
        setActive("heatmap");
        onTabChange?.("heatmap");
      }),
    [onTabChange],
  );
  return (
    <div className="flex h-full flex-col" data-testid="tv-widgets">
      <div role="tablist" className="flex shrink-0 gap-1 overflow-x-auto px-1 py-1">
        {TABS.map(({ id, label, icon: Icon }) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={id === active}
            data-tab={id}
            onClick={() => choose(id)}
            className={`flex shrink-0 items-center gap-1 rounded px-2 py-1 text-[11px] ${
              id === active ? "bg-zinc-800 text-zinc-100" : "text-zinc-400 hover:bg-zinc-900"
            }`}
          >
            <Icon size={12} aria-hidden="true" />
            {t(label)}
          </button>
        ))}
      </div>
      <div className="relative min-h-0 flex-1">
        {TABS.map(({ id }) => (
          // Hidden panes keep their size, so embeds and tile layouts are ready when shown.
          <div
            key={id}
            role="tabpanel"
            data-pane={id}
            aria-hidden={id !== active}
            className={`absolute inset-0 ${id === active ? "" : "pointer-events-none invisible"}`}
          >
            {panes[id]}
          </div>
        ))}
      </div>
    </div>
  );
}
