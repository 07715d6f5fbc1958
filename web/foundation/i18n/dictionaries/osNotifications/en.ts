// Texts of the system notification permission as the settings panel shows it.
export const en = {
  settings: {
    osNotifications: {
      status: { granted: "Enabled", denied: "Blocked", unsupported: "Unavailable", off: "Off" },
      detail: {
        granted: "Price alerts can appear as macOS notifications.",
        denied:
          "macOS is blocking notifications for Zuvo Terminal. Open System Settings › Notifications › Zuvo Terminal and allow alerts. This app will not ask again until you change that.",
        unsupported: "This environment does not support OS notifications.",
        off: "Enable notifications to get a system banner when a price alert fires. Permission is requested only when you click the button.",
      },
    },
  },
};
