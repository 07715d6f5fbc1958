// Texts of the service's start-up notices: the full-window update notice and the announcement dialog.
export const en = {
  system: {
    dismiss: "Dismiss",
    update: {
      available: "Update Available",
      cta: "Update Now",
      checking: "Checking...",
      manualBefore: "Download the latest build from",
      manualAfter: "or your store app.",
    },
  },
};
