import { useT } from "../i18n";

/** The line of a widget whose answer was empty. */
export function NoDataNotice({ className = "" }: { className?: string }) {
  const t = useT();
  return (
    <p className={`flex items-center justify-center p-4 text-xs text-zinc-500 ${className}`}>
      {t("g8.noData")}
    </p>
  );
}
