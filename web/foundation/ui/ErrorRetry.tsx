import { RefreshCw } from "lucide-react";
import { ApiError } from "../../session/api";
import { networkErrorMessage, useConnectivityStore } from "../connectivity";
import { useT } from "../i18n";

export interface ErrorRetryProps {
  onRetry: () => void;
  error?: unknown;
  className?: string;
  testId?: string;
}

/**
 * The inline panel of a failed load. It never shows the error's own text: a rate limit gets its
 * note (and refreshes on its own), anything else the network text and a retry button.
 */
export function ErrorRetry({ onRetry, error, className = "", testId }: ErrorRetryProps) {
  const t = useT();
  const isOnline = useConnectivityStore((state) => state.isOnline);
  const rateLimited = error instanceof ApiError && error.status === 429;
  return (
    <div
      role="alert"
      data-testid={testId}
      className={`flex flex-col items-center justify-center gap-2 p-4 text-center text-xs text-zinc-400 ${className}`}
    >
      {rateLimited ? (
        <p>{t("g8.rateLimited")}</p>
      ) : (
        <>
          <p>{networkErrorMessage(isOnline)}</p>
          <button
            type="button"
            onClick={onRetry}
            className="inline-flex items-center justify-center gap-1.5 rounded border border-zinc-700 px-2 py-1 text-zinc-200 hover:bg-zinc-800 pointer-coarse:min-h-11 pointer-coarse:min-w-11"
          >
            <RefreshCw size={12} aria-hidden="true" />
            {t("g8.retry")}
          </button>
        </>
      )}
    </div>
  );
}
