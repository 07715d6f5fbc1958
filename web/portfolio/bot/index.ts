// The bot portfolios: the page's store and access check, and what the explorer, the dock's tab
// header and the panel read of them. The panel itself is a chunk of its own (BotPortfolioPanel).
import { useEffect } from "react";
import { onAppEvent } from "../../foundation/events";
import { apiClient } from "../../session/api";
import { selectIsAuthenticated, selectUser, useAuthStore } from "../../session/authStore";
import { type AccessResult, accessResult, createBotAccess } from "./access";
import { createBotApi } from "./api";
import { createBotPortfolioStore, selectActiveSummary } from "./store";
import type { BotPortfolio } from "./types";

export const botApi = createBotApi(apiClient);

const bots = createBotPortfolioStore({
  api: botApi,
  onAppEvent: (name, handler) => onAppEvent(name, handler),
});

/** The bot-portfolio store of the page. */
export const useBotPortfolioStore = bots.useBotPortfolioStore;

const access = createBotAccess({ probe: () => botApi.fetchPortfolios() });

/** Whether the signed-in user may see the bot portfolios (false while unknown). */
export function useBotDashboardAccess(): AccessResult {
  const signedIn = useAuthStore(selectIsAuthenticated);
  const user = useAuthStore(selectUser);
  const userId = signedIn ? (user?.id ?? null) : null;
  const role = signedIn ? (user?.role ?? null) : null;
  const stored = access.useAccessStore((state) => state.record);
  useEffect(() => access.evaluate({ signedIn, userId, role }), [signedIn, userId, role]);
  return accessResult(access.recordFor({ signedIn, userId, role }, stored));
}

/** The summary of the chosen bot portfolio, or null. */
export function useActiveBotSummary(): BotPortfolio | null {
  return useBotPortfolioStore(selectActiveSummary);
}

export { startBotPortfolioPolling } from "./polling";
