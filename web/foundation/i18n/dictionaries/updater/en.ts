// Texts of the update banner.
export const en = {
  system: {
    update: {
      ready: "New update available",
      now: "Update now",
      installing: "Installing update... {progress}%",
      dismiss: "Dismiss",
    },
  },
};
