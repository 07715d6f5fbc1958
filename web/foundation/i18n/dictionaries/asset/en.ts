// Texts of the asset view: its load states, header, quote provenance, market strip and chart.
export const en = {
  asset: {
    panel: {
      state: {
        noLiveData: "No live market data available for {symbol}.",
        loadFailed: "Failed to load data",
        retry: "Retry",
      },
      chart: {
        unavailable: "Chart unavailable for this market",
        zuvo: "Zuvo chart",
        zuvoFallback: "Zuvo chart (live chart unavailable)",
        engineTooltip: "Rendered with Zuvo’s chart engine from daily bars",
        openTradingView: "Open in TradingView",
        openTradingViewTitle: "Open full interactive chart in TradingView",
      },
    },
    type: { STOCK: "Stock", CRYPTO: "Crypto", FOREX: "Forex", COMMODITY: "Commodity" },
    header: {
      loading: "Loading…",
      volume: "Vol {value}",
      session: { open: "Open", closed: "Closed", "extended-hours": "Ext" },
      watchlist: {
        add: "Add to watchlist",
        folders: "Save to folder",
        noFolders: "No folders yet",
        newFolder: "New folder",
        folderName: "Folder name",
        remove: "Remove from watchlist",
      },
    },
    provenance: {
      loading: "Loading quote data…",
      unavailable: "Quote unavailable. Retry from the asset panel.",
      currency: "Currency",
      notReported: "Not reported",
      unit: "Unit",
      barDate: "Bar date",
      futureTimestamp: "Future timestamp",
      timeNotReported: "Price time not reported",
      staleCache: "Degraded cache, reported by API",
      refreshing: "Refreshing…",
      feed: "Feed",
      latency: "Latency",
      delay: {
        realTime: "Real time, reported by provider",
        delayed: "Delayed, reported by provider",
        endOfDay: "End of day, reported by provider",
        unknown: "Latency not reported",
      },
      basis: "Price basis",
      kind: {
        lastTrade: "Last reported trade",
        barClose: "Historical bar close. The date identifies the bar, not the time of a trade.",
        providerPrice: "Provider price. A trade type is not specified.",
        midpoint: "Bid/ask midpoint reported by the API",
        unknown: "Price type not reported by the API",
      },
      change: "Change",
      changeReference: "Change reference",
      rolling24h: "Rolling 24-hour reference",
      sessionOpen: "Session open",
      timestampNote:
        "Reported by the API. Download time is not market time. Market status describes the current session.",
      noComparable: "Comparable reference unavailable",
    },
    strip: { marketCap: "Mkt Cap", btcDominance: "BTC Dom", fearGreed: "Fear & Greed" },
  },
  dashboard: {
    sentiment: {
      extremeFear: "Extreme Fear",
      fear: "Fear",
      neutral: "Neutral",
      greed: "Greed",
      extremeGreed: "Extreme Greed",
    },
  },
};
