// The one-line fallback of a section whose data did not come, with its Retry when it has one.
import { useT } from "../../foundation/i18n";

export interface SectionFallbackProps {
  label: string;
  onRetry?: () => void;
  hidden?: boolean;
}

export default function SectionFallback({ label, onRetry, hidden }: SectionFallbackProps) {
  const t = useT();
  if (hidden) return null;
  return (
    <div data-testid="section-fallback" className="flex items-center gap-2 py-1 text-[11px] text-stone-500">
      <span>{t("asset.unavailable", { label })}</span>
      {onRetry && (
        <button type="button" onClick={onRetry} className="text-amber-300 hover:underline">
          {t("asset.retry")}
        </button>
      )}
    </div>
  );
}
