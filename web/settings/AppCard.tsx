import { useEffect, useState } from "react";
import { useT } from "../foundation/i18n";
import { fetchAppVersion, UNKNOWN_APP_VERSION } from "../workspace/AppShell";
import { Card } from "./Section";

export const APP_NAME = "Zuvo Terminal";

/** The version the shell reports, asked once per opening; null until known or when it cannot be had. */
function useAppVersion(loadVersion: () => Promise<string>): string | null {
  const [version, setVersion] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    loadVersion().then(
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
  }, [loadVersion]);
  return version;
}

export interface AppCardProps {
  loadVersion?: () => Promise<string>;
}

export function AppCard({ loadVersion = fetchAppVersion }: AppCardProps) {
  const t = useT();
  const version = useAppVersion(loadVersion);
  return (
    <Card title={t("settings.app.title")} testId="settings-app">
      <div className="flex items-center gap-3">
        <img src="/icon-192.png" alt="" width={40} height={40} className="size-10 rounded-lg" />
        <div className="min-w-0">
          <p className="text-sm font-medium text-zinc-100">{APP_NAME}</p>
          <p data-testid="settings-app-version" className="text-xs text-zinc-400">
            {version === null ? "" : `v${version}`}
          </p>
        </div>
      </div>
    </Card>
  );
}
