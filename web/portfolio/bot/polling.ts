// The bot panel's poll loop: positions every 30 s, recent trades every minute, summary and metrics
// every five minutes. While the page is hidden ticks do nothing; when it shows again all four load
// at once. Poll failures are left to the store's error keys.

export const POSITIONS_POLL_MS = 30_000;
export const TRADES_POLL_MS = 60_000;
export const SUMMARY_POLL_MS = 300_000;

export interface BotPollLoaders {
  loadPositions(id: string): Promise<unknown>;
  loadRecentTrades(id: string): Promise<unknown>;
  loadMetrics(id: string): Promise<unknown>;
  loadSummary(id: string): Promise<unknown>;
}

/** The document the loop watches (the page's own by default). */
export type PollDocument = Pick<Document, "addEventListener" | "removeEventListener" | "visibilityState">;

export function startBotPortfolioPolling(
  id: string,
  loaders: BotPollLoaders,
  page: PollDocument = document,
): () => void {
  const quietly = (load: (id: string) => Promise<unknown>) => {
    void load(id).catch(() => {});
  };
  const whenVisible =
    (...loads: ((id: string) => Promise<unknown>)[]) =>
    () => {
      if (page.visibilityState === "hidden") return;
      for (const load of loads) quietly(load);
    };
  const timers = [
    setInterval(whenVisible(loaders.loadPositions), POSITIONS_POLL_MS),
    setInterval(whenVisible(loaders.loadRecentTrades), TRADES_POLL_MS),
    setInterval(whenVisible(loaders.loadMetrics, loaders.loadSummary), SUMMARY_POLL_MS),
  ];
  const onVisibility = () => {
    if (page.visibilityState === "visible")
      for (const load of [
        loaders.loadPositions,
        loaders.loadRecentTrades,
        loaders.loadMetrics,
        loaders.loadSummary,
      ])
        quietly(load);
  };
  page.addEventListener("visibilitychange", onVisibility);
  return () => {
    for (const timer of timers) clearInterval(timer);
    page.removeEventListener("visibilitychange", onVisibility);
  };
}
