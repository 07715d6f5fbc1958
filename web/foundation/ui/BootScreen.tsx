import { Loader2, RotateCw, TriangleAlert } from "lucide-react";
import { useEffect, useState } from "react";
import { connectivityTexts, useConnectivityStore } from "../connectivity";
import { useLocaleStore } from "../i18n";

/** How long a boot wait may take before the screen offers a retry. */
export const BOOT_STALL_MS = {
  "session-restore": 12_000,
  "onboarding-check": 12_000,
} as const;

export type BootContext = keyof typeof BOOT_STALL_MS;

export interface BootScreenProps {
  context: BootContext;
  onRetry: () => Promise<unknown>;
  stallAfterMs?: number;
}

/** The full-screen wait while the session or onboarding state is decided. */
export function BootScreen({ context, onRetry, stallAfterMs }: BootScreenProps) {
  const isOnline = useConnectivityStore((state) => state.isOnline);
  const locale = useLocaleStore((state) => state.locale);
  const stallMs = stallAfterMs ?? BOOT_STALL_MS[context];
  const [stalled, setStalled] = useState(!isOnline);
  const [retryCount, setRetryCount] = useState(0);
  const [busy, setBusy] = useState(false);
  const texts = connectivityTexts(locale);

  useEffect(() => {
    // Each retry counts as a fresh wait.
    void retryCount;
    if (!isOnline) {
      setStalled(true);
      return;
    }
    setStalled(false);
    const timer = setTimeout(() => setStalled(true), stallMs);
    return () => clearTimeout(timer);
  }, [isOnline, stallMs, retryCount]);

  const retry = async () => {
    setRetryCount((count) => count + 1);
    setBusy(true);
    try {
      await onRetry();
    } catch (error) {
      console.error("[BootScreen] retry failed", error);
    } finally {
      setBusy(false);
    }
  };

  return (
    <div
      data-testid="boot-screen"
      data-context={context}
      className="fixed inset-0 flex flex-col items-center justify-center gap-4 bg-[#09090b] p-6 text-center text-[#fafaf9]"
    >
      {stalled ? (
        <>
          <TriangleAlert size={28} className="text-[#f59e0b]" aria-hidden="true" />
          <p role="alert" className="max-w-sm text-sm text-zinc-300">
            {isOnline ? texts.stalled : texts.offline}
          </p>
          <button
            type="button"
            onClick={retry}
            disabled={busy}
            className="inline-flex items-center gap-2 rounded border border-zinc-700 px-3 py-1.5 text-sm hover:bg-zinc-800 disabled:opacity-60"
          >
            <RotateCw size={14} aria-hidden="true" className={busy ? "animate-spin" : undefined} />
            {texts.retry}
          </button>
        </>
      ) : (
        <>
          <Loader2 size={28} className="animate-spin text-[#d4a847]" aria-hidden="true" />
          <p className="text-sm text-zinc-400">{texts.connecting}</p>
        </>
      )}
    </div>
  );
}
