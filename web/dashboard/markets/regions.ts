// The regions' session windows (kept a day per loader; a failed load is not kept, so the next
// caller asks again) and the choice of regions the top strip shows, persisted in local storage.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { Holiday } from "./session";

export const REGIONS_TTL_MS = 86_400_000;
export const REGION_CODES = ["US", "EU", "AS", "LA"] as const;
export type RegionCode = (typeof REGION_CODES)[number];
export const VISIBLE_REGIONS_KEY = "zuvo.market-status-bar.regions";

export interface SessionWindow {
  openUtcMinutes: number;
  closeUtcMinutes: number;
  timezone: string;
  todayHoliday: Holiday | null;
}

export interface ExchangeRecord extends SessionWindow {
  code: string;
  shortLabel: string;
  label: string;
}

export interface RegionRecord extends SessionWindow {
  code: RegionCode;
  exchanges: ExchangeRecord[];
}

export interface RegionsAnswer {
  regions: RegionRecord[];
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown) => (typeof value === "string" ? value : "");
const minutes = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);
const isRegionCode = (value: unknown): value is RegionCode =>
  typeof value === "string" && (REGION_CODES as readonly string[]).includes(value);

function sessionWindow(value: Record<string, unknown>): SessionWindow {
  const holiday = value.todayHoliday;
  return {
    openUtcMinutes: minutes(value.openUtcMinutes),
    closeUtcMinutes: minutes(value.closeUtcMinutes),
    timezone: text(value.timezone),
    todayHoliday: isRecord(holiday) ? { name: text(holiday.name) } : null,
  };
}

/** The regions answer with its records checked, in canonical order; unknown codes are left out. */
export function parseRegions(answer: unknown): RegionsAnswer {
  const regions = isRecord(answer) && Array.isArray(answer.regions) ? answer.regions : [];
  const parsed = regions.filter(isRecord).flatMap((region): RegionRecord[] => {
    if (!isRegionCode(region.code)) return [];
    const exchanges = Array.isArray(region.exchanges) ? region.exchanges.filter(isRecord) : [];
    return [
      {
        code: region.code,
        ...sessionWindow(region),
        exchanges: exchanges.map((exchange) => ({
          code: text(exchange.code),
          shortLabel: text(exchange.shortLabel),
          label: text(exchange.label),
          ...sessionWindow(exchange),
        })),
      },
    ];
  });
  return { regions: parsed.sort((a, b) => REGION_CODES.indexOf(a.code) - REGION_CODES.indexOf(b.code)) };
}

export interface RegionsLoaderDeps {
  get: (path: string) => Promise<unknown>;
  now: () => number;
}

/** `loadMarketRegions` of one loader: the answer, or null when the request failed. */
export function createRegionsLoader(deps: RegionsLoaderDeps): () => Promise<RegionsAnswer | null> {
  let kept: { answer: RegionsAnswer; at: number } | null = null;
  let pending: Promise<RegionsAnswer | null> | null = null;
  return () => {
    if (kept && deps.now() - kept.at < REGIONS_TTL_MS) return Promise.resolve(kept.answer);
    if (pending) return pending;
    const request = deps.get("/market-calendar/regions").then(
      (raw) => {
        const answer = parseRegions(raw);
        kept = { answer, at: deps.now() };
        return answer;
      },
      () => null,
    );
    pending = request;
    void request.finally(() => {
      if (pending === request) pending = null;
    });
    return request;
  };
}

/** The stored choice in canonical order: all four when it is missing, unreadable or empty. */
export function parseVisibleRegions(raw: string | null): RegionCode[] {
  let stored: unknown;
  try {
    stored = raw === null ? null : JSON.parse(raw);
  } catch {
    stored = null;
  }
  if (!Array.isArray(stored)) return [...REGION_CODES];
  const chosen = REGION_CODES.filter((code) => stored.includes(code));
  return chosen.length === 0 ? [...REGION_CODES] : chosen;
}

export interface MarketStatusBarState {
  visibleRegions: RegionCode[];
  toggleRegion: (code: RegionCode) => void;
  isRegionVisible: (code: RegionCode) => boolean;
}

export type MarketStatusBarStore = UseBoundStore<StoreApi<MarketStatusBarState>>;

export function createMarketStatusBarStore(storage: () => Storage | null): MarketStatusBarStore {
  const read = () => {
    try {
      return storage()?.getItem(VISIBLE_REGIONS_KEY) ?? null;
    } catch {
      return null;
    }
  };
  return create<MarketStatusBarState>()((set, get) => ({
    visibleRegions: parseVisibleRegions(read()),
    toggleRegion(code) {
      const visible = get().visibleRegions;
      const shown = visible.includes(code);
      if (shown && visible.length === 1) return;
      const next = REGION_CODES.filter((c) => (c === code ? !shown : visible.includes(c)));
      set({ visibleRegions: next });
      try {
        storage()?.setItem(VISIBLE_REGIONS_KEY, JSON.stringify(next));
      } catch {
        // The choice still holds for this page.
      }
    },
    isRegionVisible: (code) => get().visibleRegions.includes(code),
  }));
}
