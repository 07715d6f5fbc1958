// Texts of the foreground push cards and the web build's install banner.
export const en = {
  pushDock: {
    dismiss: "Dismiss notification",
    brief: "Brief",
    push: "Push",
    openDashboard: "Click to open dashboard",
  },
  pwaInstall: {
    title: "Install Zuvo Terminal",
    body: "Add the terminal to your home screen for a faster start.",
    notNow: "Not now",
    install: "Install",
  },
};
