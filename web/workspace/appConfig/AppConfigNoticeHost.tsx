// Which of the service's notices shows: a forced update first, then a hero or "update_required"
// announcement as the full-window notice, else the announcement dialog.
import { useCallback } from "react";
import { useT } from "../../foundation/i18n";
import { openUrl } from "../../shell/opener";
import { AnnouncementDialog } from "./AnnouncementDialog";
import { FullWindowNotice } from "./FullWindowNotice";
import { pageUpdateAction, useAppConfigStore } from "./pageStore";
import { isHeroAnnouncement } from "./types";
import type { UpdateActionResult } from "./updateAction";

export interface AppConfigNoticeHostProps {
  runUpdate?: (ctaUrl: string | undefined) => Promise<UpdateActionResult>;
  openLink?: (url: string) => Promise<void>;
}

export function AppConfigNoticeHost({
  runUpdate = pageUpdateAction,
  openLink = openUrl,
}: AppConfigNoticeHostProps) {
  const t = useT();
  const forceUpdate = useAppConfigStore((s) => s.forceUpdate);
  const announcement = useAppConfigStore((s) => s.announcement);
  const dismissAnnouncement = useCallback(() => {
    const shown = useAppConfigStore.getState().announcement;
    if (shown) useAppConfigStore.getState().dismissAnnouncement(shown.id, shown.mode);
  }, []);

  if (forceUpdate) {
    return (
      <FullWindowNotice
        content={{ ...forceUpdate, subtitle: forceUpdate.body, body: undefined }}
        onClose={() => useAppConfigStore.getState().dismissForceUpdate()}
        runUpdate={runUpdate}
      />
    );
  }
  if (!announcement) return null;
  if (isHeroAnnouncement(announcement)) {
    return (
      <FullWindowNotice
        key={announcement.id}
        content={{
          ...announcement,
          title: announcement.title ?? t("system.update.available"),
          body: announcement.bodyMarkdown,
        }}
        onClose={dismissAnnouncement}
        onCtaResult={(result) => {
          if (result !== "failed") dismissAnnouncement();
        }}
        runUpdate={runUpdate}
      />
    );
  }
  return (
    <AnnouncementDialog
      key={announcement.id}
      announcement={announcement}
      onClose={dismissAnnouncement}
      openUrl={openLink}
    />
  );
}
