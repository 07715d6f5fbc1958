import { Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import { useT } from "../foundation/i18n";
import { IS_APP_STORE_BUILD, IS_IOS, IS_MS_STORE_BUILD, IS_WEB_BUILD } from "../foundation/platform";
import { fetchAppVersion, UNKNOWN_APP_VERSION } from "../workspace/AppShell";
import { Card } from "./Section";
import { useUpdaterStore } from "./updater";

export const APP_NAME = "Zuvo Terminal";

/** The store builds update through their stores, and the web build and iOS have nothing to update. */
function updatesHere(): boolean {
  return !IS_APP_STORE_BUILD && !IS_MS_STORE_BUILD && !IS_WEB_BUILD && !IS_IOS;
}

/** The version the shell reports, asked once per opening; null until known or when it cannot be had. */
function useAppVersion(): string | null {
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    fetchAppVersion().then(
      (value) => {
        if (live && value !== UNKNOWN_APP_VERSION) setVersion(value);
      },
      () => {
        // Without a version the line stays empty.
      },
    );
    return () => {
      live = false;
    };
  }, []);
  return version;
}

function UpdateControls() {
  const t = useT();
  const status = useUpdaterStore((state) => state.status);
  const availableVersion = useUpdaterStore((state) => state.availableVersion);
  const error = useUpdaterStore((state) => state.error);
  const buttonClass =
    "flex w-fit items-center gap-2 rounded px-3 py-1.5 text-sm font-medium disabled:cursor-not-allowed disabled:opacity-60";
  return (
    <div className="flex flex-col gap-2">
      {status === "available" && availableVersion !== null ? (
        <button
          type="button"
          onClick={() => void useUpdaterStore.getState().downloadAndInstall()}
          className={`${buttonClass} bg-[#d4a847] text-black hover:bg-[#e0b85a]`}
        >
          {t("settings.app.updateTo", { version: availableVersion })}
        </button>
      ) : (
        <button
          type="button"
          disabled={status === "checking" || status === "downloading"}
          onClick={() => void useUpdaterStore.getState().checkForUpdates()}
          className={`${buttonClass} border border-zinc-700 text-zinc-100 hover:bg-zinc-800`}
        >
          {status === "checking" ? (
            <>
              <Loader2 size={14} aria-hidden="true" className="animate-spin" />
              {t("settings.app.checking")}
            </>
          ) : (
            t("settings.app.check")
          )}
        </button>
      )}
      {error !== null ? (
        <p data-testid="settings-update-error" className="text-xs break-words text-red-400">
          {error}
        </p>
      ) : null}
    </div>
  );
}

export function AppCard() {
  const t = useT();
  const version = useAppVersion();
  const updates = updatesHere();
  const upToDate = useUpdaterStore(
    (state) => state.status === "idle" && state.availableVersion === null && state.error === null,
  );
  return (
    <Card title={t("settings.app.title")} testId="settings-app">
      <div className="flex items-center gap-3">
        <img src="/icon-192.png" alt="" width={40} height={40} className="size-10 rounded-lg" />
        <div className="min-w-0">
          <p className="text-sm font-medium text-zinc-100">{APP_NAME}</p>
          <p data-testid="settings-app-version" className="text-xs text-zinc-400">
            {version === null ? "" : `v${version}${updates && upToDate ? t("settings.app.upToDate") : ""}`}
          </p>
        </div>
      </div>
      {updates ? <UpdateControls /> : null}
    </Card>
  );
}
