// The update banner at the bottom left: offers a newer release, then shows the install's progress.
import { Download, Loader2, X } from "lucide-react";
import { useT } from "../../foundation/i18n";
import { useUpdaterStore } from "./useUpdaterStore";

export function UpdateBanner() {
  const t = useT();
  const status = useUpdaterStore((state) => state.status);
  const progress = useUpdaterStore((state) => state.downloadProgress);
  if (status !== "available" && status !== "downloading") return null;
  return (
    <div
      data-testid="update-banner"
      className="fixed bottom-4 left-4 z-50 w-[260px] rounded-lg border border-stone-700 bg-stone-900 p-3 text-sm text-stone-100 shadow-lg"
    >
      {status === "available" ? (
        <>
          <div className="mb-2 flex items-center gap-2">
            <Download className="h-4 w-4 shrink-0 text-emerald-400" aria-hidden="true" />
            <span className="flex-1">{t("system.update.ready")}</span>
            <button
              type="button"
              aria-label={t("system.update.dismiss")}
              title={t("system.update.dismiss")}
              className="rounded p-0.5 text-stone-400 hover:text-stone-100"
              onClick={() => useUpdaterStore.getState().dismiss()}
            >
              <X className="h-4 w-4" aria-hidden="true" />
            </button>
          </div>
          <button
            type="button"
            className="w-full rounded bg-emerald-600 px-3 py-1.5 font-medium text-white hover:bg-emerald-500"
            onClick={() => void useUpdaterStore.getState().downloadAndInstall()}
          >
            {t("system.update.now")}
          </button>
        </>
      ) : (
        <>
          <div className="mb-2 flex items-center gap-2">
            <Loader2 className="h-4 w-4 shrink-0 animate-spin text-emerald-400" aria-hidden="true" />
            <span>{t("system.update.installing", { progress })}</span>
          </div>
          <div className="h-1 w-full overflow-hidden rounded bg-stone-700">
            <div
              data-testid="update-progress"
              className="h-full bg-emerald-500"
              style={{ width: `${progress}%` }}
            />
          </div>
        </>
      )}
    </div>
  );
}
