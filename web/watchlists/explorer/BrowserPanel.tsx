// The explorer column: shortcuts, recently viewed assets, the search, the watchlist pane and the
// top movers. While it is mounted the watchlist prices are refreshed every 30 s.
import {
  Bot,
  Briefcase,
  FlaskConical,
  LayoutDashboard,
  Loader2,
  PanelLeftClose,
  Settings,
} from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { type TranslationKey, useT } from "../../foundation/i18n";
import { useBotDashboardAccess } from "../../portfolio/bot";
import { foldMarkProps, useLayoutStore } from "../../workspace";
import { useAssetStore } from "..";
import { GroupSwitcher } from "../pane/GroupSwitcher";
import { WatchlistPane } from "../pane/WatchlistPane";
import { toAssetRef } from "../search";
import {
  selectActiveFilter,
  selectRecentlyViewed,
  selectSearchLoading,
  selectSearchQuery,
  selectSearchResults,
} from "../store";
import type { AssetType } from "../types";
import { AssetRow } from "./AssetRow";
import { openAsset } from "./actions";
import { CategorySection, CryptoMovers, StockMovers } from "./MoversSections";
import { WATCHLIST_PRICE_REFRESH_MS } from "./movers";
import { clampPaneHeight, readPaneHeight, writePaneHeight } from "./paneHeight";
import { SearchBox } from "./SearchBox";
import { enableTouchDrag } from "./touchDrag";

const RECENT_SHOWN = 8;

const FILTERS: readonly { type: AssetType | null; key: TranslationKey }[] = [
  { type: null, key: "browser.filter.all" },
  { type: "STOCK", key: "browser.filter.stocks" },
  { type: "CRYPTO", key: "browser.filter.crypto" },
  { type: "FOREX", key: "browser.filter.forex" },
  { type: "COMMODITY", key: "browser.filter.cmd" },
];

function usePaneHeight() {
  const [height, setHeight] = useState(readPaneHeight);
  const drag = useRef<{ startY: number; startHeight: number } | null>(null);
  const latest = useRef(height);
  latest.current = height;
  const onResizeStart = (e: React.MouseEvent) => {
    e.preventDefault();
    drag.current = { startY: e.clientY, startHeight: latest.current };
    const onMove = (m: MouseEvent) => {
      if (!drag.current) return;
      setHeight(
        clampPaneHeight(drag.current.startHeight + m.clientY - drag.current.startY, window.innerHeight),
      );
    };
    const onUp = () => {
      drag.current = null;
      writePaneHeight(latest.current);
      window.removeEventListener("mousemove", onMove);
      window.removeEventListener("mouseup", onUp);
    };
    window.addEventListener("mousemove", onMove);
    window.addEventListener("mouseup", onUp);
  };
  return { height, onResizeStart };
}

export function BrowserPanel() {
  const t = useT();
  const query = useAssetStore(selectSearchQuery);
  const results = useAssetStore(selectSearchResults);
  const loading = useAssetStore(selectSearchLoading);
  const filter = useAssetStore(selectActiveFilter);
  const recent = useAssetStore(selectRecentlyViewed);
  const searchActive = query.trim().length >= 2;
  const { height, onResizeStart } = usePaneHeight();
  const botAccess = useBotDashboardAccess();

  useEffect(() => {
    enableTouchDrag();
    const timer = setInterval(
      () => void useAssetStore.getState().refreshPrices(),
      WATCHLIST_PRICE_REFRESH_MS,
    );
    return () => clearInterval(timer);
  }, []);

  const layout = useLayoutStore.getState;
  const shortcuts = [
    {
      key: "browser.shortcuts.dashboard" as const,
      icon: LayoutDashboard,
      run: () => layout().openDashboardTab(),
    },
    { key: "browser.shortcuts.portfolio" as const, icon: Briefcase, run: () => layout().openPortfolioTab() },
    { key: "browser.shortcuts.research" as const, icon: FlaskConical, run: () => layout().openResearchTab() },
    ...(botAccess.canAccess
      ? [{ key: "botPortfolio.tab.title" as const, icon: Bot, run: () => layout().openBotPortfolioTab() }]
      : []),
  ];

  return (
    <div data-testid="explorer" className="flex h-full min-h-0 flex-col bg-[#0c0c0e] text-stone-100">
      <header className="flex items-center justify-between px-2 py-1">
        <button
          type="button"
          aria-label={t("browser.settings")}
          onClick={() => layout().openSettingsTab()}
          className="text-zinc-500 hover:text-zinc-200"
        >
          <Settings size={14} />
        </button>
        <h2 className="sr-only">{t("browser.title")}</h2>
        <button
          type="button"
          aria-label={t("browser.hide")}
          title={t("browser.hide")}
          {...foldMarkProps("explorer-folded")}
          onClick={() => layout().toggleSidebar()}
          className="text-zinc-500 hover:text-zinc-200"
        >
          <PanelLeftClose size={14} />
        </button>
      </header>
      <nav className="flex flex-col px-1">
        {shortcuts.map(({ key, icon: Icon, run }) => (
          <button
            key={key}
            type="button"
            onClick={run}
            className="flex items-center gap-2 rounded px-2 py-1 text-left text-xs text-zinc-300 hover:bg-zinc-800/60"
          >
            <Icon size={13} />
            {t(key)}
          </button>
        ))}
      </nav>
      {recent.length > 0 && !searchActive ? (
        <div className="px-2 pt-1.5">
          <h3 className="text-[10px] font-semibold tracking-wide text-zinc-500 uppercase">
            {t("browser.recent")}
          </h3>
          <div className="flex flex-wrap gap-1 py-1">
            {recent.slice(0, RECENT_SHOWN).map((r) => (
              <button
                key={r.symbol}
                type="button"
                onClick={() => openAsset(r)}
                className="rounded bg-zinc-800 px-1.5 py-0.5 text-[10px] text-zinc-300 hover:bg-zinc-700"
              >
                {r.symbol}
              </button>
            ))}
          </div>
        </div>
      ) : null}
      <SearchBox />
      {searchActive ? (
        <div className="flex gap-1 px-2 pb-1">
          {FILTERS.map((f) => (
            <button
              key={f.key}
              type="button"
              aria-pressed={filter === f.type}
              onClick={() => useAssetStore.getState().setActiveFilter(f.type)}
              className={`rounded px-1.5 py-0.5 text-[10px] ${filter === f.type ? "bg-zinc-200 text-zinc-900" : "bg-zinc-800 text-zinc-400 hover:text-zinc-200"}`}
            >
              {t(f.key)}
            </button>
          ))}
        </div>
      ) : (
        <>
          <GroupSwitcher />
          <div className="flex shrink-0 flex-col" style={{ height }}>
            <WatchlistPane onResizeStart={onResizeStart} resizeHandlePosition="bottom" />
          </div>
        </>
      )}
      <div className="min-h-0 flex-1 overflow-y-auto pb-4">
        {searchActive ? (
          <section data-testid="search-results">
            <h3 className="px-2 py-1 text-[10px] font-semibold tracking-wide text-zinc-500 uppercase">
              {t("browser.searchResults")}
            </h3>
            {loading ? (
              <Loader2 size={14} className="mx-auto my-2 animate-spin text-zinc-500" />
            ) : results.length === 0 ? (
              <p className="px-3 py-1 text-xs text-zinc-500">{t("browser.noResults", { query })}</p>
            ) : (
              results.map((r) => (
                <AssetRow key={`${r.type}:${r.symbol}`} asset={toAssetRef(r)} showPrice={false} />
              ))
            )}
          </section>
        ) : (
          <>
            <h3 className="px-2 pt-2 pb-1 text-[10px] font-semibold tracking-wide text-zinc-500 uppercase">
              {t("browser.topMovers")}
            </h3>
            <StockMovers />
            <CryptoMovers />
            <CategorySection type="FOREX" />
          </>
        )}
      </div>
    </div>
  );
}
