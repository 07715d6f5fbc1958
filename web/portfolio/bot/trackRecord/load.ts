// The public track record: one plain request, without credentials or extra headers.
import { API_BASE_URL } from "../../../session/api/config";
import type { CommitteeOpinion } from "../types";

export interface TrackRecordTrade {
  side: string;
  ticker: string;
  conviction?: number | null;
  committee?: {
    verdict?: string;
    avgScore?: number | null;
    advisory?: boolean;
    opinions?: CommitteeOpinion[];
  } | null;
  openedAt: string;
  realizedPnl?: number | null;
  thesis?: string;
}

export interface TrackRecordPortfolio {
  name: string;
  kind: string;
  navUsd?: number | null;
  totalReturnPct?: number | null;
  ytdReturnPct?: number | null;
  equityCurve?: { cumulativeReturnPct: number; benchmarkReturnPct?: number | null }[];
  metrics?: {
    sharpe30d?: number | null;
    maxDrawdownPct?: number | null;
    winRate?: number | null;
    totalTrades?: number | null;
  };
  recentTrades?: TrackRecordTrade[];
}

export interface TrackRecord {
  generatedAt?: string;
  disclaimer?: string;
  portfolios?: TrackRecordPortfolio[];
}

export type TrackRecordState =
  | { phase: "loading" }
  | { phase: "dark" }
  | { phase: "error" }
  | { phase: "ready"; record: TrackRecord };

export const TRACK_RECORD_PATH = "/public/bot/track-record";

export async function loadTrackRecord(
  fetchFn: (url: string) => Promise<Response> = (url) => fetch(url),
  base: string = API_BASE_URL,
): Promise<TrackRecordState> {
  try {
    const response = await fetchFn(`${base}${TRACK_RECORD_PATH}`);
    if (response.status === 404) return { phase: "dark" };
    if (!response.ok) return { phase: "error" };
    const record: unknown = await response.json();
    if (typeof record !== "object" || record === null || Array.isArray(record)) return { phase: "error" };
    return { phase: "ready", record: record as TrackRecord };
  } catch {
    return { phase: "error" };
  }
}
