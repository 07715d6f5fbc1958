// Texts of the AI chat.
export const en = {
  chat: {
    welcome: {
      tagline: "Ask anything about markets, assets and your portfolio.",
    },
  },
};
