// The web build's install invitation on Android, while the browser holds an install prompt.
import { useSyncExternalStore } from "react";
import { pwaDisplayModeFrom } from "../deviceClass";
import { useT } from "../i18n";
import {
  canPromptPwaInstall,
  dismissPwaInstall,
  promptPwaInstall,
  subscribePwaInstall,
} from "./pageServiceWorker";

const displayMode = () =>
  pwaDisplayModeFrom(
    typeof window.matchMedia === "function" ? (query) => window.matchMedia(query) : undefined,
  );

export function PwaInstallBanner() {
  const t = useT();
  const visible = useSyncExternalStore(subscribePwaInstall, () => canPromptPwaInstall(displayMode()));
  if (!visible) return null;
  return (
    <div
      role="dialog"
      aria-label={t("pwaInstall.title")}
      className="fixed inset-x-3 z-[70] flex items-center gap-3 rounded-lg border border-stone-700 bg-stone-900 p-3 text-stone-100 shadow-xl"
      style={{ bottom: "max(12px, env(safe-area-inset-bottom))" }}
    >
      <div className="min-w-0 flex-1">
        <p className="font-medium text-sm">{t("pwaInstall.title")}</p>
        <p className="text-stone-400 text-xs">{t("pwaInstall.body")}</p>
      </div>
      <button type="button" onClick={dismissPwaInstall} className="rounded px-2 py-1 text-stone-300 text-sm">
        {t("pwaInstall.notNow")}
      </button>
      <button
        type="button"
        onClick={() => void promptPwaInstall()}
        className="rounded bg-sky-600 px-3 py-1 font-medium text-sm text-white"
      >
        {t("pwaInstall.install")}
      </button>
    </div>
  );
}
