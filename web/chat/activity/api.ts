// The service's activity endpoints.
import { apiClient } from "../../session/api";
import type { ActivityItem, ActivityPage } from "./types";

export interface ActivityApi {
  listActivity(query: { before?: string; limit?: number }): Promise<ActivityPage>;
  getActivity(id: string): Promise<ActivityItem>;
  markActivitySeen(id: string): Promise<unknown>;
  getUnseenActivityCount(): Promise<{ count: number }>;
}

export const activityApi: ActivityApi = {
  listActivity: ({ before, limit }) => {
    const query = new URLSearchParams();
    if (before !== undefined) query.set("before", before);
    if (limit !== undefined) query.set("limit", String(limit));
    const text = query.toString();
    return apiClient.get<ActivityPage>(text === "" ? "/activity" : `/activity?${text}`);
  },
  getActivity: (id) => apiClient.get<ActivityItem>(`/activity/${encodeURIComponent(id)}`),
  markActivitySeen: (id) => apiClient.post(`/activity/${encodeURIComponent(id)}/seen`),
  getUnseenActivityCount: () => apiClient.get<{ count: number }>("/activity/unseen-count"),
};
