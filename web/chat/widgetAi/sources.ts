// Where the widget prompts read what a widget shows at the moment an option is chosen. The quick
// compare and the options-flow feeds put their readers here; until they do, the defaults hold.
import { create } from "zustand";

export interface QuickCompareSymbol {
  symbol: string;
  assetType: string;
}

export interface QuickCompareSnapshot {
  symbols: readonly QuickCompareSymbol[];
  mode: string;
  window: string;
}

export interface UnusualOptionsRow {
  ticker: string;
  side: string;
  strike?: number | null;
  expiry?: string | null;
  premium?: number | null;
  size?: number | null;
  tags?: readonly string[];
}

export interface OpenInterestRow {
  ticker: string;
  side: string;
  strike?: number | null;
  expiry?: string | null;
  oiChange?: number | null;
  oiGrowth?: number | null;
  currentOi?: number | null;
}

export interface DarkPoolRow {
  ticker: string;
  size?: number | null;
  price?: number | null;
  value?: number | null;
  venue?: string | null;
  time?: string | null;
}

/** What a feed last loaded; null when it has no snapshot yet. */
export interface FeedSnapshot<Row> {
  available: boolean;
  rows: readonly Row[];
}

export interface WidgetAiReaders {
  quickCompare: () => QuickCompareSnapshot;
  unusualOptions: () => FeedSnapshot<UnusualOptionsRow> | null;
  openInterest: () => FeedSnapshot<OpenInterestRow> | null;
  darkPool: () => FeedSnapshot<DarkPoolRow> | null;
}

export const DEFAULT_WIDGET_AI_READERS: WidgetAiReaders = {
  quickCompare: () => ({ symbols: [], mode: "return", window: "1M" }),
  unusualOptions: () => null,
  openInterest: () => null,
  darkPool: () => null,
};

interface WidgetAiSourcesState {
  readers: WidgetAiReaders;
  /** Installs readers; the returned function puts back what was there before. */
  provide: (readers: Partial<WidgetAiReaders>) => () => void;
}

export const useWidgetAiSources = create<WidgetAiSourcesState>()((set, get) => ({
  readers: DEFAULT_WIDGET_AI_READERS,
  provide: (readers) => {
    const before = get().readers;
    const names = Object.keys(readers) as (keyof WidgetAiReaders)[];
    set({ readers: { ...before, ...readers } });
    return () => {
      const now = get().readers;
      const restored = { ...now };
      for (const name of names) {
        if (now[name] === readers[name]) Object.assign(restored, { [name]: before[name] });
      }
      set({ readers: restored });
    };
  },
}));
