// Records of the AI activity feed: what the AI read or decided, live from a chat answer or from the
// service's history.

export type ActivityAction = "BUY" | "SELL" | "HOLD" | "SKIP" | "VETOED";

export interface ActivitySignal {
  name: string;
  value: string;
  source: string;
}

export interface ActivityDetail {
  stanceLabel?: string;
  action?: ActivityAction | string;
  thesis?: string;
  signals?: ActivitySignal[];
  riskFactors?: string[];
  guardFailures?: string[];
}

export interface ActivityItem {
  /** The service's id, or "live:<toolCallId or tool>" for items made in the page. */
  id: string;
  source: string;
  kind: string;
  category: string;
  ticker?: string;
  verb: string;
  icon: string;
  status: string;
  occurredAt: string;
  seen: boolean;
  toolCallId?: string;
  detail?: ActivityDetail;
  outputPreview?: string;
}

export interface ActivityPage {
  items: ActivityItem[];
  nextCursor: string | null;
}

export const ACTIVITY_MAX_ITEMS = 200;
export const ACTIVITY_PAGE_SIZE = 30;

export const isLiveActivity = (item: ActivityItem): boolean => item.id.startsWith("live:");
