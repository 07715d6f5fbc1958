// Options flow, volume, dark pool prints and gamma of a stock, loaded from the bundle when the
// section comes within 200 px of the visible area; each block falls back on its own.
import type { ReactNode } from "react";
import { formatCompact, formatNumber, formatTimeAgo } from "../../foundation/format";
import { getLocale, useT } from "../../foundation/i18n";
import { type Column, DataTable } from "../sections/DataTable";
import SectionFallback from "../sections/SectionFallback";
import { Figure, SectionCard } from "../sections/ui";
import type { StockSectionReaders } from "./api";
import type { BundleSection, DarkPoolPrint, FlowRow, MaxPainRow } from "./bundle";
import { useLoaded } from "./useLoaded";
import { useNearView } from "./useNearView";

export const BUNDLE_MARGIN_PX = 200;
const ROWS = 12;
const MAX_PAIN_ROWS = 6;

const money = (value: number | null) => (value === null ? "--" : `$${formatCompact(value)}`);
const count = (value: number | null) => (value === null ? "--" : formatCompact(value));
const decimal = (value: number | null) => (value === null ? "--" : formatNumber(value, 2));

function Block<T>(props: {
  title: string;
  aside?: string | null;
  section: BundleSection<T>;
  label: string;
  children: (data: T) => ReactNode;
}) {
  const t = useT();
  return (
    <div data-testid="options-block" className="rounded bg-stone-900/60 p-2">
      <div className="mb-1 flex justify-between">
        <h4 className="text-stone-300">{props.title}</h4>
        {props.aside && <span className="text-[10px] text-stone-500">{props.aside}</span>}
      </div>
      {props.section.available ? (
        props.children(props.section.data)
      ) : (
        <p className="text-stone-500">{t("asset.options.blockUnavailable", { label: props.label })}</p>
      )}
    </div>
  );
}

export function OptionsFlowSection({ symbol, readers }: { symbol: string; readers: StockSectionReaders }) {
  const t = useT();
  const { ref, near } = useNearView<HTMLDivElement>(BUNDLE_MARGIN_PX);
  const { data: bundle, phase, retry } = useLoaded(near, symbol, () => readers.optionsBundle(symbol));

  const labels = {
    flow: t("asset.options.labels.flow"),
    volume: t("asset.options.labels.volume"),
    darkpool: t("asset.options.labels.darkpool"),
    gex: t("asset.options.labels.gex"),
    maxPain: t("asset.options.labels.maxPain"),
  };
  const flowColumns: Column<FlowRow>[] = [
    {
      label: t("asset.options.side"),
      tone: (row) =>
        row.side === "call" ? "text-green-300" : row.side === "put" ? "text-red-300" : "text-stone-400",
      cell: (row) => (row.side === "call" ? "CALL" : row.side === "put" ? "PUT" : "--"),
    },
    { label: t("asset.options.strike"), tone: "text-stone-200", cell: (row) => decimal(row.strike) },
    { label: t("asset.options.expiry"), tone: "text-stone-400", cell: (row) => row.expiry ?? "--" },
    {
      label: t("asset.options.premium"),
      align: "right",
      tone: "text-stone-200",
      cell: (row) => money(row.premium),
    },
    { label: t("asset.options.size"), align: "right", cell: (row) => count(row.size) },
    {
      label: t("asset.options.type"),
      align: "right",
      tone: "text-stone-400",
      cell: (row) => (row.tag ? row.tag.toUpperCase() : "--"),
    },
  ];
  const printColumns: Column<DarkPoolPrint>[] = [
    {
      label: t("asset.options.time"),
      tone: "text-stone-400",
      cell: (print) => (print.executedAt ? formatTimeAgo(print.executedAt, getLocale()) : "--"),
    },
    { label: t("asset.options.size"), align: "right", cell: (print) => count(print.size) },
    {
      label: t("asset.options.price"),
      align: "right",
      tone: "text-stone-200",
      cell: (print) => (print.price === null ? "--" : `$${formatNumber(print.price, 2)}`),
    },
    {
      label: t("asset.options.value"),
      align: "right",
      tone: "text-stone-200",
      cell: (print) => money(print.notional),
    },
    {
      label: t("asset.options.venue"),
      align: "right",
      tone: "text-stone-400",
      cell: (print) => print.venue ?? "--",
    },
  ];
  const maxPainColumns: Column<MaxPainRow>[] = [
    { label: t("asset.options.expiry"), cell: (row) => row.expiry ?? "--" },
    {
      label: t("asset.options.maxPain"),
      align: "right",
      tone: "text-stone-200",
      cell: (row) => decimal(row.maxPain),
    },
    {
      label: t("asset.options.close"),
      align: "right",
      tone: "text-stone-400",
      cell: (row) => decimal(row.close),
    },
  ];
  return (
    <div ref={ref}>
      <SectionCard testId="options-flow-section" title={t("asset.options.title")}>
        {!near ? (
          <p className="text-stone-500">{t("asset.options.waiting")}</p>
        ) : phase === "error" ? (
          <SectionFallback label={t("asset.options.label")} onRetry={retry} />
        ) : bundle === null ? (
          <div className="h-24 animate-pulse rounded bg-stone-900/60" />
        ) : (
          <div className="grid gap-2">
            <Block
              title={t("asset.options.flow")}
              aside={
                bundle.flow.available ? t("asset.options.sweeps", { count: bundle.flow.data.length }) : null
              }
              section={bundle.flow}
              label={labels.flow}
            >
              {(rows) =>
                rows.length === 0 ? (
                  <p className="text-stone-500">{t("asset.options.noFlow")}</p>
                ) : (
                  <DataTable
                    testId="flow-table"
                    columns={flowColumns}
                    rows={rows.slice(0, ROWS)}
                    rowKey={(row, i) => `${i}-${row.expiry}-${row.strike}`}
                  />
                )
              }
            </Block>
            <Block
              title={t("asset.options.volume")}
              aside={bundle.optionsVolume.available ? bundle.optionsVolume.data.date : null}
              section={bundle.optionsVolume}
              label={labels.volume}
            >
              {(volume) => {
                const share = volume.callPremiumShare;
                const ratio = volume.putCallRatio;
                return (
                  <>
                    {share !== null && (
                      <>
                        <div className="flex h-1.5 overflow-hidden rounded bg-red-500/60">
                          <div className="bg-green-500/70" style={{ width: `${share * 100}%` }} />
                        </div>
                        <div className="mt-0.5 flex justify-between text-[10px] text-stone-400">
                          <span>
                            {t("asset.options.callPremiumShare", { pct: `${Math.round(share * 100)}%` })}
                          </span>
                          <span>
                            {t("asset.options.putPremiumShare", { pct: `${Math.round((1 - share) * 100)}%` })}
                          </span>
                        </div>
                      </>
                    )}
                    <dl className="mt-1 grid grid-cols-2 gap-x-4">
                      <Figure label={t("asset.options.callVolume")} value={count(volume.callVolume)} />
                      <Figure label={t("asset.options.putVolume")} value={count(volume.putVolume)} />
                      <Figure label={t("asset.options.callPremium")} value={money(volume.callPremium)} />
                      <Figure label={t("asset.options.putPremium")} value={money(volume.putPremium)} />
                      <Figure label={t("asset.options.callOi")} value={count(volume.callOpenInterest)} />
                      <Figure label={t("asset.options.putOi")} value={count(volume.putOpenInterest)} />
                      <Figure
                        label={t("asset.options.avgCallVolume")}
                        value={count(volume.avg30DayCallVolume)}
                      />
                      <Figure
                        label={t("asset.options.avgPutVolume")}
                        value={count(volume.avg30DayPutVolume)}
                      />
                      <Figure
                        label={t("asset.options.putCallRatio")}
                        value={ratio === null ? "--" : formatNumber(ratio, 2)}
                        {...(ratio === null ? {} : { tone: ratio > 1 ? "red" : "green" })}
                      />
                    </dl>
                  </>
                );
              }}
            </Block>
            <Block
              title={t("asset.options.darkpool")}
              aside={
                bundle.darkpool.available
                  ? t("asset.options.prints", { count: bundle.darkpool.data.length })
                  : null
              }
              section={bundle.darkpool}
              label={labels.darkpool}
            >
              {(prints) =>
                prints.length === 0 ? (
                  <p className="text-stone-500">{t("asset.options.noPrints")}</p>
                ) : (
                  <DataTable
                    testId="darkpool-table"
                    columns={printColumns}
                    rows={prints.slice(0, ROWS)}
                    rowKey={(print, i) => `${i}-${print.executedAt}`}
                  />
                )
              }
            </Block>
            <div className="grid grid-cols-2 gap-2">
              <Block title={t("asset.options.gexTitle")} section={bundle.gex} label={labels.gex}>
                {(gex) => (
                  <dl>
                    <Figure
                      label={t("asset.options.regime")}
                      value={
                        gex.regime === "long"
                          ? t("asset.options.longGamma")
                          : gex.regime === "short"
                            ? t("asset.options.shortGamma")
                            : "--"
                      }
                      {...(gex.regime === "long"
                        ? { tone: "green" }
                        : gex.regime === "short"
                          ? { tone: "red" }
                          : {})}
                    />
                    <Figure label={t("asset.options.netGamma")} value={count(gex.netGamma)} />
                    <Figure label={t("asset.options.callGamma")} value={count(gex.callGamma)} />
                    <Figure label={t("asset.options.putGamma")} value={count(gex.putGamma)} />
                    <Figure label={t("asset.options.callDelta")} value={count(gex.callDelta)} />
                    <Figure label={t("asset.options.putDelta")} value={count(gex.putDelta)} />
                  </dl>
                )}
              </Block>
              <Block title={t("asset.options.maxPain")} section={bundle.maxPain} label={labels.maxPain}>
                {(rows) =>
                  rows.length === 0 ? (
                    <p className="text-stone-500">{t("asset.options.noMaxPain")}</p>
                  ) : (
                    <DataTable
                      columns={maxPainColumns}
                      rows={rows.slice(0, MAX_PAIN_ROWS)}
                      rowKey={(row, i) => `${i}-${row.expiry}`}
                    />
                  )
                }
              </Block>
            </div>
          </div>
        )}
      </SectionCard>
    </div>
  );
}
