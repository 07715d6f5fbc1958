// The dock tab of one asset: header, market strip and chart over the asset's data, loaded at once
// (from the recent cache when there is one) and kept fresh while the tab is in front.
import type { IDockviewPanelProps } from "dockview-react";
import { type RefObject, useEffect, useRef, useState } from "react";
import { useStore } from "zustand";
import { onAppEvent } from "../foundation/events";
import { translate, useT } from "../foundation/i18n";
import { useAssetDataCache } from ".";
import { marketRegionOf, pollIntervalMs } from "./cadence";
import { AssetChart } from "./chart/AssetChart";
import { StockFacts } from "./facts/StockFacts";
import * as fetchers from "./fetchers";
import { AssetHeader } from "./header/AssetHeader";
import { MarketStrip } from "./header/MarketStrip";
import { AssetNotesSection } from "./notes/AssetNotesSection";
import { createAssetRefresher } from "./refresher";
import { observedSectionsOnScreen } from "./research/feed";
import type { ObservationFeed } from "./research/feedStore";
import { observationKeysFor } from "./research/observations";
import { createObservationOffers, type ObservationOffers } from "./research/offers";
import { createAssetObservationFeed } from "./research/pageFeed";
import { pageResearchSection } from "./research/pageSection";
import { ResearchSection } from "./research/ResearchSection";
import { AssetSections, NewsSlot } from "./sections/AssetSections";
import type { AssetRef } from "./types";
import { type AssetViewHandle, type AssetViewStore, createAssetViewStore } from "./viewStore";

export interface AssetTabParams {
  asset: AssetRef & { price?: unknown };
  activeSection?: string;
}

/** The sections a focus request may name (element id "zuvo-section-<SYMBOL>-<name>"). */
export const SECTION_NAMES = new Set([
  "chart",
  "technicals",
  "fundamentals",
  "earnings",
  "analysts",
  "profile",
  "financials",
  "dividends",
  "filings",
  "13f",
  "options-chain",
  "options",
  "notes",
  "news",
]);

export type WidthClass = "compact" | "regular" | "wide" | "triple" | "ultra";

export function widthClassOf(width: number): WidthClass {
  if (width <= 760) return "compact";
  if (width <= 900) return "regular";
  if (width < 1400) return "wide";
  return width < 1800 ? "triple" : "ultra";
}

const CHART_BOX: Readonly<Record<WidthClass, { height: string; minHeight: number }>> = {
  compact: { height: "min(300px, 34vh)", minHeight: 220 },
  regular: { height: "min(420px, 40vh)", minHeight: 320 },
  wide: { height: "min(420px, 40vh)", minHeight: 320 },
  triple: { height: "min(440px, 40vh)", minHeight: 360 },
  ultra: { height: "min(480px, 42vh)", minHeight: 360 },
};

const INITIAL_SCROLL_DELAY_MS = 350;
const INITIAL_SCROLL_HOLD_MS = 15_000;

const sectionElement = (symbol: string, section: string) =>
  document.getElementById(`zuvo-section-${symbol.toUpperCase()}-${section.toLowerCase()}`);

/** Scrolls to the section the tab opened with, and holds it there while the content above settles. */
function useInitialSection(
  scrollArea: React.RefObject<HTMLDivElement | null>,
  symbol: string,
  section: string | undefined,
  visible: boolean,
  cancelRef: React.RefObject<(() => void) | null>,
) {
  // Once per opening: a later change of the parameter comes from a focus request, which scrolls itself.
  // biome-ignore lint/correctness/useExhaustiveDependencies: the section and refs are read at the opening only.
  useEffect(() => {
    const area = scrollArea.current;
    if (!section || !visible || !area || !SECTION_NAMES.has(section)) return;
    let observer: ResizeObserver | null = null;
    let lastTop = area.scrollTop;
    const scroll = () => {
      sectionElement(symbol, section)?.scrollIntoView({ block: "start" });
      lastTop = area.scrollTop;
    };
    const stop = () => {
      clearTimeout(start);
      clearTimeout(hold);
      observer?.disconnect();
      area.removeEventListener("scroll", onScroll);
      for (const name of ["pointerdown", "wheel", "keydown"]) area.removeEventListener(name, stop);
      cancelRef.current = null;
    };
    const onScroll = () => {
      if (Math.abs(area.scrollTop - lastTop) > 1) stop();
    };
    const start = setTimeout(() => {
      scroll();
      if (typeof ResizeObserver === "function" && area.firstElementChild) {
        observer = new ResizeObserver(scroll);
        observer.observe(area.firstElementChild);
      }
      area.addEventListener("scroll", onScroll);
      for (const name of ["pointerdown", "wheel", "keydown"]) area.addEventListener(name, stop);
    }, INITIAL_SCROLL_DELAY_MS);
    const hold = setTimeout(stop, INITIAL_SCROLL_HOLD_MS);
    cancelRef.current = stop;
    return stop;
  }, [visible, symbol]);
}

/**
 * What the research section is offered of a stock view's observation feed; the offer is asked again
 * when the feed settles, fails or drops a read, when the filings or earnings shown change, on
 * scrolling, and when the page or the tab is shown, hidden, activated or left.
 */
function useObservationOffers(
  feed: ObservationFeed | null,
  store: AssetViewStore,
  api: IDockviewPanelProps<AssetTabParams>["api"],
  scrollArea: RefObject<HTMLDivElement | null>,
): ObservationOffers | null {
  const [offers, setOffers] = useState<ReturnType<typeof createObservationOffers> | null>(null);
  useEffect(() => {
    if (!feed) return;
    const source = createObservationOffers(feed, () => {
      const { filings, earnings } = store.getState();
      const shown = { filings, earnings };
      return {
        shown,
        keysOfShown: (dataset) => observationKeysFor(dataset, shown[dataset]),
        documentVisible: document.visibilityState !== "hidden",
        tabActive: api.isActive,
        tabVisible: api.isVisible,
        onScreen: scrollArea.current ? observedSectionsOnScreen(scrollArea.current) : new Set(),
      };
    });
    const changed = () => source.changed();
    const area = scrollArea.current;
    document.addEventListener("visibilitychange", changed);
    area?.addEventListener("scroll", changed, { passive: true });
    const active = api.onDidActiveChange(changed);
    const shown = api.onDidVisibilityChange(changed);
    const offFeed = feed.subscribe(changed);
    const offStore = store.subscribe((s, prev) => {
      if (s.filings !== prev.filings || s.earnings !== prev.earnings) changed();
    });
    setOffers(source);
    return () => {
      document.removeEventListener("visibilitychange", changed);
      area?.removeEventListener("scroll", changed);
      active.dispose();
      shown.dispose();
      offFeed();
      offStore();
      source.dispose();
      setOffers(null);
    };
  }, [feed, store, api, scrollArea]);
  return offers;
}

function AssetView({
  handle,
  feed,
  props,
}: {
  feed: ObservationFeed | null;
  handle: AssetViewHandle;
  props: IDockviewPanelProps<AssetTabParams>;
}) {
  const t = useT();
  const { api, params } = props;
  const asset = params.asset;
  const symbol = asset.symbol;
  const store = handle.useAssetView;
  const quote = useStore(store, (s) => s.quote);
  const bars = useStore(store, (s) => s.bars);
  const loading = useStore(store, (s) => s.loading);
  // Silent reloads too: assistive technology (and a test's wait) can tell the tab is updating.
  const busy = useStore(store, (s) => s.loadInProgress);
  const error = useStore(store, (s) => s.error);
  const stockMarketStatus = useStore(store, (s) => s.stockMarketStatus);
  const sentiment = useStore(store, (s) => s.cryptoSentiment);
  const exchange = useStore(store, (s) => {
    const company = (s.fundamentals as { company?: { exchange?: unknown } } | null)?.company;
    return typeof company?.exchange === "string" ? company.exchange : null;
  });
  const scrollArea = useRef<HTMLDivElement>(null);
  const offers = useObservationOffers(feed, store, api, scrollArea);
  const cancelInitialScroll = useRef<(() => void) | null>(null);
  const [widthClass, setWidthClass] = useState<WidthClass>("regular");
  const [visible, setVisible] = useState(api.isVisible);

  useEffect(() => {
    const subscription = api.onDidVisibilityChange((event) => setVisible(event.isVisible));
    return () => subscription.dispose();
  }, [api]);

  useEffect(() => {
    const area = scrollArea.current;
    if (!area) return;
    const measure = () => setWidthClass(widthClassOf(area.clientWidth));
    measure();
    if (typeof ResizeObserver !== "function") return;
    const observer = new ResizeObserver(measure);
    observer.observe(area);
    return () => observer.disconnect();
  }, []);

  useInitialSection(scrollArea, symbol, params.activeSection, visible, cancelInitialScroll);

  useEffect(
    () =>
      onAppEvent("zuvo:focus-asset-section", (detail) => {
        if (!detail || !SECTION_NAMES.has(detail.section)) return;
        if (detail.symbol && detail.symbol.toUpperCase() !== symbol.toUpperCase()) return;
        cancelInitialScroll.current?.();
        requestAnimationFrame(() => {
          const element = sectionElement(symbol, detail.section);
          element?.scrollIntoView({ behavior: "smooth", block: "start" });
          element?.focus({ preventScroll: true });
        });
        api.updateParameters({ ...params, activeSection: detail.section });
      }),
    [api, params, symbol],
  );

  if (error && !quote && bars.length === 0) {
    return (
      <div
        data-testid="asset-panel"
        className="flex h-full flex-col items-center justify-center gap-3 text-sm"
      >
        <p className="text-stone-300">{error}</p>
        <button
          type="button"
          onClick={() => void store.getState().load()}
          className="rounded border border-stone-700 px-3 py-1 text-stone-200 hover:bg-stone-800"
        >
          {t("asset.panel.state.retry")}
        </button>
      </div>
    );
  }

  const box = CHART_BOX[widthClass];
  return (
    <div
      data-testid="asset-panel"
      data-symbol={symbol}
      aria-busy={busy}
      className="flex h-full flex-col bg-stone-950"
    >
      <AssetHeader asset={asset} quote={quote} loading={loading} stockMarketStatus={stockMarketStatus} />
      {asset.type === "CRYPTO" && <MarketStrip sentiment={sentiment} />}
      <div
        ref={scrollArea}
        data-testid="asset-scroll"
        data-width-class={widthClass}
        className="min-h-0 flex-1 overflow-y-auto"
      >
        <div className="flex flex-col gap-3 p-3">
          <div style={{ height: box.height, minHeight: box.minHeight }}>
            <AssetChart symbol={symbol} type={asset.type} exchange={exchange} bars={bars} />
          </div>
          {asset.type === "STOCK" && <StockFacts asset={asset} store={store} />}
          <AssetSections asset={asset} store={store} width={widthClass} />
          <div id={`zuvo-section-${symbol.toUpperCase()}-notes`} data-section="notes" tabIndex={-1}>
            <AssetNotesSection symbol={symbol} compact />
            <ResearchSection asset={asset} page={pageResearchSection} observations={offers} />
          </div>
          <NewsSlot symbol={symbol} store={store} />
        </div>
      </div>
    </div>
  );
}

/** The reload interval at the moment the timer starts. */
async function intervalFor(asset: AssetRef): Promise<number> {
  const needsRegions = asset.type === "STOCK" || asset.type === "COMMODITY";
  const regions =
    needsRegions && marketRegionOf(asset.symbol, asset.type) ? await fetchers.fetchMarketRegions() : null;
  return pollIntervalMs(asset.symbol, asset.type, regions, Date.now());
}

export default function AssetPanel(props: IDockviewPanelProps<AssetTabParams>) {
  const { api } = props;
  const asset = props.params.asset;
  const { symbol, type } = asset;
  const [handle, setHandle] = useState<AssetViewHandle | null>(null);
  const [feed, setFeed] = useState<ObservationFeed | null>(null);

  // A new symbol or type is a new view; other changes of the tab's record do not reload.
  // biome-ignore lint/correctness/useExhaustiveDependencies: the asset record is read with its symbol and type.
  useEffect(() => {
    const observed = type === "STOCK" ? createAssetObservationFeed(asset) : null;
    const view = createAssetViewStore({
      asset,
      observations: observed?.feed,
      fetchers,
      cache: useAssetDataCache,
      text: (key, params) => translate(key, params),
      warn: (message, cause) => console.warn(message, cause),
    });
    setHandle(view);
    setFeed(observed?.feed ?? null);
    const state = () => view.useAssetView.getState();
    void state().load();
    const refresher = createAssetRefresher({
      isTabActive: () => api.isActive,
      isDocumentVisible: () => document.visibilityState !== "hidden",
      onTabActivity: (callback) => {
        const active = api.onDidActiveChange(callback);
        const shown = api.onDidVisibilityChange(callback);
        return () => {
          active.dispose();
          shown.dispose();
        };
      },
      onDocumentVisibility: (callback) => {
        document.addEventListener("visibilitychange", callback);
        return () => document.removeEventListener("visibilitychange", callback);
      },
      onWindowFocus: (callback) => {
        window.addEventListener("focus", callback);
        return () => window.removeEventListener("focus", callback);
      },
      reload: () => void state().load({ silent: true }),
      isLoading: () => state().loadInProgress,
      lastLoadAt: () => state().lastLoadAt,
      interval: () => intervalFor(asset),
    });
    return () => {
      refresher.dispose();
      view.dispose();
      observed?.dispose();
    };
  }, [symbol, type, api]);

  if (!handle) return <div data-testid="asset-panel" className="h-full bg-stone-950" />;
  return <AssetView handle={handle} feed={feed} props={props} />;
}
