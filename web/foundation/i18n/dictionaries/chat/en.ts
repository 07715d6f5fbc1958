// Texts of the AI chat.
export const en = {
  chat: {
    stream: {
      broken: "The connection was lost before the answer was complete.",
    },
    deepResearch: {
      tooLong: "Deep Research queries are limited to 2,000 characters. Shorten your question and try again.",
      rejected:
        "Deep Research could not accept this question. Rephrase it (between 5 and 2,000 characters) and try again.",
    },
    followUps: {
      alert: "Create a price alert for {symbol}",
      watchlist: "Add {symbol} to my watchlist",
      peers: "Compare {symbol} with its closest peers",
    },
    ui: {
      progress: {
        stalled: {
          title: "Taking longer than usual",
          note: "Complex queries can take a minute. Your response is being generated.",
        },
        stuck: {
          title: "Connection may be slow",
          note: "The AI is still processing your request. If it doesn't respond, your conversation is saved — you can come back later.",
        },
        stop: "Stop generating",
      },
    },
    welcome: {
      tagline: "Ask anything about markets, assets and your portfolio.",
    },
  },
};
