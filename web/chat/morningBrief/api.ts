// The morning brief's service calls.
import { apiClient } from "../../session/api";

export interface BriefApi {
  latest(): Promise<unknown>;
  /** Without a body: reads the configuration. */
  config(body?: unknown): Promise<unknown>;
  generate(): Promise<{ reason?: unknown }>;
}

export const briefApi: BriefApi = {
  latest: () => apiClient.get("/briefing/morning/latest", { noStore: true }),
  config: (body) => apiClient.put("/briefing/morning/config", body),
  generate: async () => {
    const answer = await apiClient.post("/briefing/morning/generate?type=morning");
    return typeof answer === "object" && answer !== null ? (answer as { reason?: unknown }) : {};
  },
};
