// The sector heat maps' data, one shared entry per market for the whole page: the first user of a
// market fetches it at once and starts its refresh timer, every user hears each answer or error,
// and the last one to leave takes the entry and its timer with it.
import { type Heatmap, SECTOR_REFRESH_MS } from "./api";

export interface SectorFeedState {
  data: Heatmap | null;
  error: unknown;
  loading: boolean;
}

export interface SectorFeedsDeps {
  fetch(market: string): Promise<Heatmap>;
  isHidden(): boolean;
  setInterval(callback: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

interface Entry {
  state: SectorFeedState;
  listeners: Set<() => void>;
  inFlight: boolean;
  timer: unknown;
}

const INITIAL: SectorFeedState = { data: null, error: null, loading: true };

export function createSectorFeeds(deps: SectorFeedsDeps) {
  const entries = new Map<string, Entry>();

  const update = (market: string, entry: Entry, state: SectorFeedState) => {
    entry.state = state;
    if (entries.get(market) !== entry) return;
    for (const listener of entry.listeners) listener();
  };

  const fetchNow = (market: string, entry: Entry) => {
    // One request per market at a time: a tick or a retry during one joins it.
    if (entry.inFlight) return;
    entry.inFlight = true;
    if (!entry.state.loading) update(market, entry, { ...entry.state, loading: true });
    deps.fetch(market).then(
      (data) => {
        entry.inFlight = false;
        update(market, entry, { data, error: null, loading: false });
      },
      (error: unknown) => {
        entry.inFlight = false;
        update(market, entry, { ...entry.state, error, loading: false });
      },
    );
  };

  return {
    /** Joins a market's entry; the returned function leaves it. */
    subscribe(market: string, listener: () => void): () => void {
      let entry = entries.get(market);
      if (!entry) {
        const created: Entry = { state: INITIAL, listeners: new Set(), inFlight: false, timer: null };
        entries.set(market, created);
        created.timer = deps.setInterval(() => {
          if (!deps.isHidden()) fetchNow(market, created);
        }, SECTOR_REFRESH_MS);
        fetchNow(market, created);
        entry = created;
      }
      const joined = entry;
      joined.listeners.add(listener);
      return () => {
        joined.listeners.delete(listener);
        if (joined.listeners.size > 0 || entries.get(market) !== joined) return;
        deps.clearInterval(joined.timer);
        entries.delete(market);
      };
    },
    state(market: string): SectorFeedState {
      return entries.get(market)?.state ?? INITIAL;
    },
    retry(market: string): void {
      const entry = entries.get(market);
      if (entry) fetchNow(market, entry);
    },
  };
}

export type SectorFeeds = ReturnType<typeof createSectorFeeds>;
