// The panel's non-portfolio states: the error panel with retry, the session panel for a refused
// load, and the get-started page of an empty portfolio.
import { FileUp, Plus, RefreshCw } from "lucide-react";
import { useT } from "../../foundation/i18n";
import { WalletIcon } from "../chartData";

export interface ErrorPanelProps {
  title?: string;
  body?: string;
  onRetry: () => void;
  /** Shows the "Reauthenticate" button. */
  onReauthenticate?: () => void;
  testId?: string;
}

export function ErrorPanel({
  title,
  body,
  onRetry,
  onReauthenticate,
  testId = "portfolio-error",
}: ErrorPanelProps) {
  const t = useT();
  return (
    <div
      role="alert"
      data-testid={testId}
      className="mx-4 my-3 rounded border border-zinc-800 bg-zinc-900/60 p-4 text-center"
    >
      <p className="text-sm font-medium text-zinc-200">{title ?? t("portfolio.errorPanel.title")}</p>
      <p className="mt-1 text-xs text-zinc-400">{body ?? t("portfolio.errorPanel.body")}</p>
      <div className="mt-3 flex justify-center gap-2 text-xs">
        {onReauthenticate && (
          <button
            type="button"
            onClick={onReauthenticate}
            className="rounded bg-amber-500/90 px-2.5 py-1 font-medium text-zinc-950 hover:bg-amber-400"
          >
            {t("portfolio.error.auth.cta")}
          </button>
        )}
        <button
          type="button"
          onClick={onRetry}
          className="inline-flex items-center gap-1 rounded border border-zinc-700 px-2.5 py-1 text-zinc-200 hover:bg-zinc-800"
        >
          <RefreshCw size={12} aria-hidden="true" />
          {t("portfolio.error.network.cta")}
        </button>
      </div>
    </div>
  );
}

export function GetStarted({ onAdd, children }: { onAdd: () => void; children?: React.ReactNode }) {
  const t = useT();
  return (
    <div
      data-testid="portfolio-get-started"
      className="mx-auto flex max-w-md flex-col items-center gap-3 p-6 text-center"
    >
      <WalletIcon size={32} />
      <h2 className="text-base font-semibold text-zinc-100">{t("portfolio.getStarted.title")}</h2>
      <p className="text-xs text-zinc-400">{t("portfolio.getStarted.body")}</p>
      <button
        type="button"
        onClick={onAdd}
        className="flex w-full items-center gap-3 rounded border border-zinc-700 px-3 py-2 text-left hover:border-amber-500/60 hover:bg-zinc-900"
      >
        <Plus size={16} className="text-amber-400" aria-hidden="true" />
        <span>
          <span className="block text-sm text-zinc-100">{t("portfolio.getStarted.add.label")}</span>
          <span className="block text-xs text-zinc-500">{t("portfolio.getStarted.add.helper")}</span>
        </span>
      </button>
      {children}
      <button
        type="button"
        disabled
        className="flex w-full items-center gap-3 rounded border border-zinc-800 px-3 py-2 text-left opacity-50"
      >
        <FileUp size={16} aria-hidden="true" />
        <span>
          <span className="block text-sm text-zinc-300">{t("portfolio.getStarted.import.label")}</span>
          <span className="block text-xs text-zinc-500">{t("portfolio.getStarted.import.helper")}</span>
        </span>
      </button>
    </div>
  );
}
