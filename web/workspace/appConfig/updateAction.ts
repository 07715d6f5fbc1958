// What the full-window notice's update button does: the store page in the store build; elsewhere
// the in-app updater first, then the given address (or the product's site) in the browser.
import { httpUrl } from "../../shell/opener";

export type UpdateActionResult = "store-opened" | "updater-started" | "url-opened" | "failed";

/** The part of the updater store the action uses. */
export interface UpdaterControl {
  status(): string;
  checkForUpdates(): Promise<void>;
  downloadAndInstall(): Promise<void>;
}

export interface UpdateActionDeps {
  isStoreBuild: boolean;
  storeUrl: string;
  siteUrl: string;
  updater: UpdaterControl;
  openUrl(url: string): Promise<void>;
}

export async function runUpdateAction(
  deps: UpdateActionDeps,
  ctaUrl: string | undefined,
): Promise<UpdateActionResult> {
  try {
    if (deps.isStoreBuild) {
      await deps.openUrl(deps.storeUrl);
      return "store-opened";
    }
    await deps.updater.checkForUpdates();
    const status = deps.updater.status();
    if (status === "available") {
      // The download restarts the program when it ends; its progress shows in the update banner.
      void deps.updater.downloadAndInstall();
      return "updater-started";
    }
    if (status === "downloading" || status === "ready") return "updater-started";
    await deps.openUrl(httpUrl(ctaUrl) ?? deps.siteUrl);
    return "url-opened";
  } catch {
    return "failed";
  }
}
