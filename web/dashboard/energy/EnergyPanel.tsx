// The energy panel: spot prices, the weekly petroleum report and natural-gas storage, refreshed
// every five minutes whether or not the page is in sight.
import { useState } from "react";
import { intlLocaleTag } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { ErrorRetry } from "../../foundation/ui";
import { apiClient } from "../../session/api";
import { PanelFooter } from "../PanelFooter";
import { PanelSkeleton } from "../PanelSkeleton";
import { Sparkline } from "../Sparkline";
import { usePolledLoad } from "../usePolledLoad";
import { changePct, reportValue, signed, spotPrice, wholeGrouped } from "./format";
import {
  type EnergyDashboard,
  type GasRegion,
  normalizeEnergy,
  type PetroleumSeries,
  storagePct,
  storageTone,
  type Tone,
  wpsrTone,
} from "./normalize";

export const ENERGY_INTERVAL_MS = 300_000;

const TONE_CLASS: Record<Tone, string> = {
  good: "text-emerald-400",
  bad: "text-red-400",
  flat: "text-zinc-500",
};
const TONE_COLOR: Record<Tone, string> = { good: "#34d399", bad: "#f87171", flat: "#a1a1aa" };

export const fetchEnergyDashboard = async (): Promise<EnergyDashboard> =>
  normalizeEnergy(await apiClient.get<unknown>("/eia/dashboard"));

function useWeekDate() {
  const locale = useLocaleStore((state) => state.locale);
  return (date: string) => {
    const at = new Date(date.length === 10 ? `${date}T00:00:00Z` : date);
    if (Number.isNaN(at.getTime())) return date;
    return new Intl.DateTimeFormat(intlLocaleTag(locale), {
      month: "short",
      day: "numeric",
      year: "numeric",
      timeZone: "UTC",
    }).format(at);
  };
}

function Spots({ spots }: { spots: EnergyDashboard["spots"] }) {
  const t = useT();
  if (spots.length === 0) return <p className="p-2 text-zinc-500">{t("dashboard.energy.noSpots")}</p>;
  return (
    <div className="grid grid-cols-[repeat(auto-fill,minmax(120px,1fr))] gap-2">
      {spots.map((s) => (
        <div key={s.symbol || s.label} className="rounded bg-zinc-900 p-2" data-testid="energy-spot">
          <div className="text-[10px] text-zinc-400">{s.label}</div>
          <div className="font-mono text-sm text-zinc-100">
            {spotPrice(s.price)} <span className="text-[10px] text-zinc-500">{s.unit}</span>
          </div>
          <div className={s.changePct >= 0 ? "text-emerald-400" : "text-red-400"}>
            {changePct(s.changePct)}
          </div>
          {s.spark5d.length >= 2 ? (
            <Sparkline values={s.spark5d} color={s.changePct >= 0 ? "#34d399" : "#f87171"} height={18} />
          ) : (
            <span className="text-[10px] text-zinc-600" title={t("dashboard.energy.no5dTip")}>
              {t("dashboard.energy.no5d")}
            </span>
          )}
        </div>
      ))}
    </div>
  );
}

function SeriesTile({ series }: { series: PetroleumSeries }) {
  const t = useT();
  const [open, setOpen] = useState(false);
  const tone = wpsrTone(series.id, series.wowDelta);
  const arrow = series.wowDelta > 0 ? "▲" : series.wowDelta < 0 ? "▼" : "";
  return (
    <button
      type="button"
      aria-expanded={open}
      data-testid="wpsr-tile"
      data-tone={tone}
      className="block w-full cursor-pointer rounded bg-zinc-900 p-2 text-left hover:bg-zinc-800"
      onClick={() => setOpen((on) => !on)}
    >
      <span className="block text-[10px] text-zinc-400">{series.label}</span>
      <span className="block font-mono text-sm text-zinc-100">
        {reportValue(series.value)} <span className="text-[10px] text-zinc-500">{series.unit}</span>
      </span>
      <span className={`block text-[10px] ${TONE_CLASS[tone]}`} data-testid="wpsr-change">
        {arrow} {signed(reportValue(series.wowDelta), series.wowDelta)} {series.unit} (
        {changePct(series.wowDeltaPct)})
      </span>
      {open ? (
        (series.history12w?.length ?? 0) >= 2 ? (
          <Sparkline values={series.history12w ?? []} color={TONE_COLOR[tone === "flat" ? "good" : tone]} />
        ) : (
          <span className="block text-[10px] text-zinc-600">{t("dashboard.energy.historyOnDemand")}</span>
        )
      ) : null}
    </button>
  );
}

function Petroleum({ petroleum }: { petroleum: EnergyDashboard["petroleum"] }) {
  const t = useT();
  const weekDate = useWeekDate();
  if (petroleum === null || petroleum.series.length === 0)
    return <p className="p-2 text-zinc-500">{t("dashboard.energy.noPetroleum")}</p>;
  return (
    <section>
      <h3 className="mb-1 text-[11px] font-semibold text-zinc-300">
        {t("dashboard.energy.petroleumTitle", { date: weekDate(petroleum.weekEnded) })}
      </h3>
      <div className="grid grid-cols-[repeat(auto-fill,minmax(140px,1fr))] gap-2">
        {petroleum.series.map((s) => (
          <SeriesTile key={s.id || s.label} series={s} />
        ))}
      </div>
    </section>
  );
}

const bcfChange = (delta: number) => `${delta > 0 ? "+" : ""}${wholeGrouped(delta)} BCF`;
const gasTone = (delta: number): Tone => (delta > 0 ? "bad" : delta < 0 ? "good" : "flat");

function StoragePct({ stocks, fiveYearAvg }: { stocks: number; fiveYearAvg: number | null }) {
  const t = useT();
  const pct = storagePct(stocks, fiveYearAvg);
  if (pct === null) return null;
  return (
    <div
      className={`text-[10px] ${TONE_CLASS[storageTone(pct)]}`}
      data-testid="storage-pct"
      data-tone={storageTone(pct)}
      title={t("dashboard.energy.storageTip")}
    >
      {t("dashboard.energy.ofFiveYear", { pct: pct.toFixed(1) })}
    </div>
  );
}

function RegionTile({ region }: { region: GasRegion }) {
  const t = useT();
  return (
    <div className="rounded bg-zinc-900 p-2" data-testid="gas-region">
      <div className="text-[10px] text-zinc-400">{region.label}</div>
      <div className="font-mono text-zinc-100">{wholeGrouped(region.stocks)} BCF</div>
      <div className={`text-[10px] ${TONE_CLASS[gasTone(region.wowDelta)]}`}>
        {t("dashboard.energy.wow", { value: bcfChange(region.wowDelta) })}
      </div>
      <StoragePct stocks={region.stocks} fiveYearAvg={region.fiveYearAvg} />
      {(region.history52w?.length ?? 0) >= 2 ? (
        <Sparkline values={region.history52w ?? []} color="#eab308" height={18} />
      ) : (
        <span className="text-[10px] text-zinc-600" title={t("dashboard.energy.no52wTip")}>
          {t("dashboard.energy.no52w")}
        </span>
      )}
    </div>
  );
}

function NatGas({ natgas }: { natgas: EnergyDashboard["natgas"] }) {
  const t = useT();
  const weekDate = useWeekDate();
  if (natgas === null) return <p className="p-2 text-zinc-500">{t("dashboard.energy.noNatgas")}</p>;
  const { lower48 } = natgas;
  return (
    <section>
      <h3 className="mb-1 text-[11px] font-semibold text-zinc-300">
        {t("dashboard.energy.natgasTitle", { date: weekDate(natgas.weekEnded) })}
      </h3>
      <div className="grid grid-cols-[repeat(auto-fill,minmax(120px,1fr))] gap-2">
        <div className="rounded bg-zinc-900 p-2" data-testid="gas-lower48">
          <div className="text-[10px] text-zinc-400">{t("dashboard.energy.lower48")}</div>
          <div className="font-mono text-sm text-zinc-100">{wholeGrouped(lower48.stocks)} BCF</div>
          <div className={`text-[10px] ${TONE_CLASS[gasTone(lower48.wowDelta)]}`}>
            {t("dashboard.energy.wow", { value: bcfChange(lower48.wowDelta) })}
          </div>
          {lower48.fiveYearAvg !== null ? (
            <div className="text-[10px] text-zinc-500">
              {t("dashboard.energy.fiveYearAvg", { value: wholeGrouped(lower48.fiveYearAvg) })}
            </div>
          ) : null}
          <StoragePct stocks={lower48.stocks} fiveYearAvg={lower48.fiveYearAvg} />
        </div>
        {natgas.regions.map((r) => (
          <RegionTile key={r.id} region={r} />
        ))}
      </div>
    </section>
  );
}

export function EnergyPanel() {
  const { data, failed, loading, reload } = usePolledLoad(fetchEnergyDashboard, ENERGY_INTERVAL_MS);
  if (data === null) {
    if (failed && !loading) return <ErrorRetry onRetry={reload} />;
    return <PanelSkeleton />;
  }
  return (
    <div className="flex h-full flex-col text-xs" data-testid="energy-panel">
      <div className="min-h-0 flex-1 space-y-3 overflow-y-auto p-2">
        <Spots spots={data.spots} />
        <Petroleum petroleum={data.petroleum} />
        <NatGas natgas={data.natgas} />
      </div>
      <PanelFooter asOf={data.asOf} stale={data.vendor_fallback === true} refreshFailed={failed} />
    </div>
  );
}

export default EnergyPanel;
