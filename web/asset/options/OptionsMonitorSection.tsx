// The options monitor of a US listing: loaded at once, then again for the expiration its first
// answer names and for each one the user picks; late answers for another expiration are dropped.
import { useEffect, useState } from "react";
import { formatCompact, formatNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { type Column, DataTable } from "../sections/DataTable";
import { isRecord, listOf, num, recordOf, text } from "../sections/rules";
import { SectionCard } from "../sections/ui";
import type { StockSectionReaders } from "./api";
import { ExpirationSelect } from "./OptionsChainSection";
import { useLoaded } from "./useLoaded";

interface MonitorRow {
  key: string;
  strike: number | null;
  bid: number | null;
  ask: number | null;
  volume: number | null;
  openInterest: number | null;
  atm: boolean;
}

const rowsOf = (value: unknown): MonitorRow[] =>
  listOf(value)
    .filter(isRecord)
    .map((r, index) => ({
      key: text(r.contractName) ?? text(r.symbol) ?? `${index}-${String(r.strike)}`,
      strike: num(r.strike),
      bid: num(r.bid),
      ask: num(r.ask),
      volume: num(r.volume),
      openInterest: num(r.openInterest),
      atm: r.moneyness === "atm",
    }));

export function OptionsMonitorSection({ symbol, readers }: { symbol: string; readers: StockSectionReaders }) {
  const t = useT();
  const [expiration, setExpiration] = useState<string | null>(null);
  const { data: answer, phase } = useLoaded(true, `${symbol}|${expiration}`, () =>
    readers.optionsMonitor(symbol, expiration ?? undefined),
  );
  const body = recordOf(answer);
  const named = text(body.expiration);
  // The first answer names the expiration to show, which is then loaded for itself.
  useEffect(() => {
    if (expiration === null && named) setExpiration(named);
  }, [expiration, named]);

  const expirations = listOf(body.expirations)
    .map(text)
    .filter((e) => e !== null);
  const spot = num(body.underlyingPrice);
  const atm = num(body.atmStrike);
  const cell = (value: number | null) => (value === null ? "—" : formatNumber(value, 2));
  const compact = (value: number | null) => (value === null ? "—" : formatCompact(value));
  const columns: Column<MonitorRow>[] = [
    {
      label: t("asset.monitor.strike"),
      tone: "text-stone-200",
      cell: (r) => (r.strike === null ? "—" : formatNumber(r.strike, 0)),
    },
    { label: t("asset.chain.bid"), align: "right", cell: (r) => cell(r.bid) },
    { label: t("asset.chain.ask"), align: "right", cell: (r) => cell(r.ask) },
    { label: t("asset.monitor.vol"), align: "right", tone: "text-stone-400", cell: (r) => compact(r.volume) },
    {
      label: t("asset.chain.oi"),
      align: "right",
      tone: "text-stone-400",
      cell: (r) => compact(r.openInterest),
    },
  ];
  const table = (caption: string, rows: MonitorRow[], testId: string) => (
    <DataTable
      caption={caption}
      columns={columns}
      rows={rows}
      rowKey={(r) => r.key}
      testId={testId}
      rowClass={(r) => (r.atm ? "bg-amber-500/10" : "")}
      rowProps={(r) => ({ "data-atm": String(r.atm) })}
    />
  );
  return (
    <SectionCard
      testId="options-monitor-section"
      title={t("asset.monitor.title", { symbol: symbol.toUpperCase() })}
    >
      {phase === "error" ? (
        <p className="text-stone-400">{t("asset.monitor.error")}</p>
      ) : body.unavailable ? (
        <p className="text-stone-400">{t("asset.monitor.unavailable")}</p>
      ) : answer === null ? null : (
        <>
          <div className="mb-1 flex items-center justify-between gap-2 text-stone-400">
            <span>
              {t("asset.monitor.spot", {
                price: spot === null ? "--" : formatNumber(spot, 2),
                strike: atm === null ? "--" : formatNumber(atm, 0),
              })}
            </span>
            {expirations.length > 0 && (
              <ExpirationSelect
                value={expiration}
                expirations={expirations}
                testId="monitor-expiration"
                onChange={setExpiration}
              />
            )}
          </div>
          <div className="grid grid-cols-2 gap-3">
            {table(t("asset.chain.calls"), rowsOf(body.calls), "monitor-calls")}
            {table(t("asset.chain.puts"), rowsOf(body.puts), "monitor-puts")}
          </div>
        </>
      )}
    </SectionCard>
  );
}
