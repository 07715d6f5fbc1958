// The crypto heat map: the largest crypto assets by market cap, fetched at mount and every minute
// (also while the page is hidden); a failed refresh keeps the tiles it had.
import { useCallback, useEffect, useRef, useState } from "react";
import { formatTimeOfDay } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { ErrorRetry } from "../../foundation/ui";
import { CRYPTO_DEFAULT_LIMIT, CRYPTO_REFRESH_MS, cryptoLimit, type Heatmap, type HeatmapApi } from "./api";
import { heatmapApi } from "./index";
import { Notice, TileField } from "./TileField";

export interface CryptoHeatmapProps {
  className?: string;
  limit?: number;
  api?: Pick<HeatmapApi, "fetchCryptoHeatmap">;
}

interface State {
  data: Heatmap | null;
  error: unknown;
  loading: boolean;
}

export function CryptoHeatmap({
  className = "",
  limit = CRYPTO_DEFAULT_LIMIT,
  api = heatmapApi,
}: CryptoHeatmapProps) {
  const t = useT();
  const shown = cryptoLimit(limit);
  const [{ data, error, loading }, setState] = useState<State>({ data: null, error: null, loading: true });
  const generation = useRef(0);

  const load = useCallback(() => {
    const mine = ++generation.current;
    setState((old) => ({ ...old, loading: true }));
    api.fetchCryptoHeatmap(shown).then(
      (next) => {
        if (mine === generation.current) setState({ data: next, error: null, loading: false });
      },
      (failure: unknown) => {
        if (mine === generation.current) setState((old) => ({ ...old, error: failure, loading: false }));
      },
    );
  }, [api, shown]);

  useEffect(() => {
    load();
    const timer = setInterval(load, CRYPTO_REFRESH_MS);
    return () => {
      clearInterval(timer);
      generation.current += 1;
    };
  }, [load]);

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
  else if (error && !data?.tiles.length)
    body = <ErrorRetry className="flex-1" error={error} onRetry={load} />;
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
