// The page's news requests and persisted news filters.
import { apiClient } from "../../session/api";
import { createNewsApi, createNewsFiltersStore } from "./filters";

export const newsApi = createNewsApi((path) => apiClient.get(path));

export const useNewsFiltersStore = createNewsFiltersStore(() =>
  typeof window === "undefined" ? null : window.localStorage,
);
