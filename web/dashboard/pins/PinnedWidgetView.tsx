// The body of a pin's widget, drawn by its kind: a price chart, a table of rows, or the JSON.
import { useEffect, useMemo, useState } from "react";
import { fetchBars } from "../../asset/fetchers";
import { InlineChart } from "../../chat/charts/InlineChart";
import { priceChartOf, type RawBar } from "../../chat/charts/transforms";
import { copyText } from "../../chat/panel/clipboard";
import { stripVendorSourceFields } from "../../foundation/errors";
import { useT } from "../../foundation/i18n";
import type { DashboardPin } from "./store";
import {
  PIN_TABLE_MAX_ROWS,
  pinCellText,
  pinChartAsset,
  pinJsonText,
  pinTableColumns,
  pinTableRows,
} from "./view";

export const PIN_COPIED_MS = 1_500;

const NOTE = "flex h-full items-center justify-center p-3 text-xs text-zinc-500";

type Loaded = { state: "loading" } | { state: "done"; bars: RawBar[] | null };

function ChartPin({ payload }: { payload: unknown }) {
  const t = useT();
  const own = useMemo(
    () =>
      typeof payload === "object" && payload !== null && !Array.isArray(payload)
        ? priceChartOf(payload as Record<string, unknown>)
        : null,
    [payload],
  );
  const asset = useMemo(() => pinChartAsset(payload), [payload]);
  const [loaded, setLoaded] = useState<Loaded>(() =>
    asset ? { state: "loading" } : { state: "done", bars: null },
  );
  useEffect(() => {
    if (!asset) return;
    let live = true;
    setLoaded({ state: "loading" });
    fetchBars(asset.symbol, asset.type, "1Y").then(
      (bars) => {
        if (live) setLoaded({ state: "done", bars: bars.length > 0 ? bars : null });
      },
      () => {
        if (live) setLoaded({ state: "done", bars: null });
      },
    );
    return () => {
      live = false;
    };
  }, [asset]);

  if (loaded.state === "loading") return <div className={NOTE}>{t("dashboard.pinned.loadingChart")}</div>;
  const indicators = (own?.indicatorSeries ?? []).map((line) =>
    line.name === "" ? { ...line, name: "indicator" } : line,
  );
  const bars = loaded.bars ?? own?.bars ?? null;
  if (bars === null) {
    const text =
      payload === undefined || payload === null ? "dashboard.pinned.chartMissing" : "dashboard.pinned.noBars";
    return <div className={NOTE}>{t(text)}</div>;
  }
  return (
    <div className="h-full overflow-auto p-1" data-testid="pinned-chart">
      <InlineChart bars={bars} indicatorSeries={indicators} />
    </div>
  );
}

function TablePin({ payload }: { payload: unknown }) {
  const t = useT();
  const rows = useMemo(() => pinTableRows(payload), [payload]);
  if (rows.length === 0) return <div className={NOTE}>{t("dashboard.pinned.noRows")}</div>;
  const columns = pinTableColumns(rows);
  const hidden = rows.length - PIN_TABLE_MAX_ROWS;
  return (
    <div className="h-full overflow-auto" data-testid="pinned-table">
      <table className="w-full text-[11px]">
        <thead className="sticky top-0 bg-zinc-900 text-zinc-400">
          <tr>
            {columns.map((column) => (
              <th key={column} className="px-2 py-1 text-left font-medium">
                {column}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.slice(0, PIN_TABLE_MAX_ROWS).map((row, index) => (
            // biome-ignore lint/suspicious/noArrayIndexKey: rows of a pinned result never reorder
            <tr key={index} className="border-t border-zinc-800 text-zinc-200">
              {columns.map((column) => (
                <td key={column} className="px-2 py-0.5 tabular-nums">
                  {pinCellText(row[column])}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
      {hidden > 0 ? (
        <div className="px-2 py-1 text-[10px] text-zinc-500" data-testid="pinned-hidden-rows">
          {t(hidden === 1 ? "dashboard.pinned.hiddenOne" : "dashboard.pinned.hiddenOther", {
            count: String(hidden),
          })}
        </div>
      ) : null}
    </div>
  );
}

function JsonPin({ payload }: { payload: unknown }) {
  const t = useT();
  const text = useMemo(() => pinJsonText(payload), [payload]);
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), PIN_COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);
  return (
    <div className="relative h-full overflow-auto">
      <button
        type="button"
        title={t("dashboard.pinned.copyJson")}
        className="absolute top-1 right-1 rounded bg-zinc-800 px-1.5 py-0.5 text-[10px] text-zinc-300 hover:bg-zinc-700"
        onClick={() => {
          void copyText(text).then((ok) => {
            if (ok) setCopied(true);
          });
        }}
      >
        {copied ? t("dashboard.pinned.copied") : t("dashboard.pinned.copy")}
      </button>
      <pre className="p-2 text-[10.5px] text-zinc-300" data-testid="pinned-json">
        {text}
      </pre>
    </div>
  );
}

export function PinnedWidgetView({ pin }: { pin: DashboardPin }) {
  const payload = useMemo(() => stripVendorSourceFields(pin.payload), [pin.payload]);
  if (pin.kind === "chart") return <ChartPin payload={payload} />;
  if (pin.kind === "table") return <TablePin payload={payload} />;
  return <JsonPin payload={payload} />;
}
