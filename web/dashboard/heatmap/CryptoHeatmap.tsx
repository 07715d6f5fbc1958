// The crypto heat map: the largest crypto assets by market cap, fetched at mount and every minute
// (also while the page is hidden); a failed refresh keeps the tiles it had.
import { useCallback } from "react";
import { formatTimeOfDay } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { ErrorRetry } from "../../foundation/ui";
import { usePolledLoad } from "../usePolledLoad";
import { CRYPTO_DEFAULT_LIMIT, CRYPTO_REFRESH_MS, cryptoLimit, type HeatmapApi } from "./api";
import { heatmapApi } from "./index";
import { Notice, TileField } from "./TileField";

export interface CryptoHeatmapProps {
  className?: string;
  limit?: number;
  api?: Pick<HeatmapApi, "fetchCryptoHeatmap">;
}

export function CryptoHeatmap({
  className = "",
  limit = CRYPTO_DEFAULT_LIMIT,
  api = heatmapApi,
}: CryptoHeatmapProps) {
  const t = useT();
  const shown = cryptoLimit(limit);
  const fetchTop = useCallback(() => api.fetchCryptoHeatmap(shown), [api, shown]);
  const { data, error, failed, loading, reload } = usePolledLoad(fetchTop, CRYPTO_REFRESH_MS);

  let body: React.ReactNode;
  if (!data && loading) body = <Notice title={t("dashboard.heatmap.loading")} />;
  else if (data?.unavailable)
    body = (
      <Notice
        title={t("dashboard.heatmap.cryptoUnavailable")}
        reason={data.reason ?? t("dashboard.heatmap.tryLater")}
      />
    );
  else if (data && data.tiles.length === 0) body = <Notice title={t("dashboard.heatmap.cryptoEmpty")} />;
  else if (failed && !data?.tiles.length)
    body = <ErrorRetry className="flex-1" error={error} onRetry={reload} />;
  else body = <TileField tiles={data?.tiles ?? []} />;

  return (
    <div className={`flex h-full flex-col bg-zinc-950 ${className}`} data-testid="crypto-heatmap">
      <div className="flex shrink-0 items-center gap-2 px-2 py-1 text-[11px] text-zinc-400">
        <span>{t("dashboard.heatmap.cryptoTop", { limit: shown })}</span>
        <span className="ml-auto tabular-nums">{data ? formatTimeOfDay(data.asOf) : null}</span>
      </div>
      {body}
    </div>
  );
}

export default CryptoHeatmap;
