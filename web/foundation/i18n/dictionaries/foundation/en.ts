// Shared texts of the foundation: widget and panel states, shell basics, network errors.
export const en = {
  g8: {
    retry: "Retry",
    rateLimited: "Too many requests right now. This will refresh on its own shortly.",
    noData: "No data available",
  },
  system: {
    retry: "Retry",
    widgetError: "Widget error",
  },
  portfolio: {
    error: {
      network: {
        body: "Network or server error. Try again.",
      },
    },
  },
  dataFallback: {
    newsSource: "Market News",
  },
};
