// The footer of a self-refreshing panel: a stale-source or failed-refresh mark, then the time of
// the answer (its age as the tooltip, kept current every 30 s).
import type { ReactNode } from "react";
import { formatClockTime, formatTimeAgo } from "../foundation/format";
import { useLocaleStore, useT } from "../foundation/i18n";
import { useTick } from "./usePolledLoad";

export function PanelFooter({
  asOf,
  stale,
  refreshFailed,
  children,
}: {
  asOf: string;
  stale: boolean;
  refreshFailed: boolean;
  children?: ReactNode;
}) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const now = useTick(30_000);
  return (
    <div className="flex items-center gap-2 border-t border-zinc-800 px-2 py-1 text-[10px] text-zinc-500">
      {stale ? <span className="text-amber-400">{t("dashboard.sourceFooter.stale")}</span> : null}
      {refreshFailed ? (
        <span className="text-red-400" data-testid="refresh-failed">
          {t("dashboard.sourceFooter.refreshFailed")}
        </span>
      ) : null}
      <span title={formatTimeAgo(asOf, locale, now)}>
        {t("dashboard.sourceFooter.updated", { time: formatClockTime(asOf) })}
      </span>
      {children}
    </div>
  );
}
