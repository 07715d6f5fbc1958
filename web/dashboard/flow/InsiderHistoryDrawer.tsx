// One insider's transactions across companies in a side drawer: by symbol or in date order, with a
// choice among several insiders of the same name.
import { X } from "lucide-react";
import { useEffect, useState } from "react";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace";
import {
  flowApi,
  HISTORY_PERIODS,
  type HistoryPeriod,
  type InsiderHistory,
  type PossibleInsider,
} from "./api";
import { money, netTone, signedMoney } from "./format";
import { TypeBadge } from "./TypeBadge";
import { LoadedBody, useKeyedLoad } from "./useKeyedLoad";

const NET_CLASS = { buy: "text-emerald-400", sell: "text-red-400", flat: "text-zinc-400" } as const;

function companyLabel(option: PossibleInsider): string {
  const company = option.primaryCompany || option.primaryCompanyName || option.cik;
  const tickerLike = /^[A-Z.]{1,6}$/.test(option.primaryCompany);
  return tickerLike && option.primaryCompanyName ? `${company} · ${option.primaryCompanyName}` : company;
}

function Disambiguation({
  name,
  options,
  cik,
  onCik,
}: {
  name: string;
  options: readonly PossibleInsider[];
  cik: string | null;
  onCik: (cik: string | null) => void;
}) {
  const t = useT();
  const companies = new Set(options.map((o) => o.primaryCompany || o.cik)).size;
  return (
    <div className="rounded border border-amber-500/30 bg-amber-500/5 p-2" data-testid="disambiguation">
      <p className="text-amber-200">
        {t("dashboard.insider.drawer.multiple", { name })}{" "}
        {companies === 1
          ? t("dashboard.insider.drawer.acrossOne")
          : t("dashboard.insider.drawer.acrossMany", { count: companies })}{" "}
        {cik === null ? t("dashboard.insider.drawer.clickRow") : t("dashboard.insider.drawer.clickShowAll")}
      </p>
      <table className="mt-1 w-full text-left">
        <thead className="text-zinc-500">
          <tr>
            <th>{t("dashboard.insider.drawer.company")}</th>
            <th>{t("dashboard.insider.drawer.filings")}</th>
            <th>CIK</th>
          </tr>
        </thead>
        <tbody>
          {options.map((option) => (
            <tr
              key={option.cik}
              data-testid="cik-row"
              aria-selected={cik === option.cik}
              className={`cursor-pointer hover:bg-zinc-800 ${cik === option.cik ? "bg-zinc-800" : ""}`}
              onClick={() => onCik(cik === option.cik ? null : option.cik)}
            >
              <td>{companyLabel(option)}</td>
              <td className="font-mono">{option.transactionCount}</td>
              <td className="font-mono">{option.cik}</td>
            </tr>
          ))}
        </tbody>
      </table>
      {cik !== null ? (
        <button type="button" className="mt-1 text-sky-300 hover:underline" onClick={() => onCik(null)}>
          {t("dashboard.insider.drawer.showAll")}
        </button>
      ) : null}
    </div>
  );
}

function openStock(symbol: string, close: () => void) {
  useLayoutStore.getState().openAssetTab({ symbol, name: symbol, type: "STOCK" });
  close();
}

function Body({ data, days, onClose }: { data: InsiderHistory; days: number; onClose: () => void }) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const [tab, setTab] = useState<"symbol" | "chrono">("symbol");
  const { summary } = data;
  const trades = summary.buyCount + summary.sellCount;
  const buyPct = trades === 0 ? 0 : Math.round((summary.buyCount / trades) * 100);
  const tone = netTone(summary.netValue);
  return (
    <div className="space-y-2">
      <div className="grid grid-cols-3 gap-2">
        <div className="rounded bg-zinc-900 p-2">
          <div className="text-[10px] text-zinc-500">{t("dashboard.insider.drawer.total")}</div>
          <div className="font-mono">
            {summary.totalTransactions} <span className="text-zinc-500">{`${days}d`}</span>
          </div>
        </div>
        <div className="rounded bg-zinc-900 p-2">
          <div className="text-[10px] text-zinc-500">{t("dashboard.insider.drawer.buysSells")}</div>
          <div className="font-mono">{`${summary.buyCount} / ${summary.sellCount}`}</div>
          <div
            className="mt-1 h-1 rounded bg-red-500/60"
            role="img"
            aria-label={t("dashboard.insider.drawer.buyShare", { pct: buyPct })}
          >
            <div className="h-1 rounded bg-emerald-500" style={{ width: `${buyPct}%` }} />
          </div>
        </div>
        <div className="rounded bg-zinc-900 p-2">
          <div className="text-[10px] text-zinc-500">{t("dashboard.insider.drawer.netValue")}</div>
          <div className={`font-mono ${NET_CLASS[tone]}`}>{signedMoney(summary.netValue, locale)}</div>
          <div className="text-[10px] text-zinc-500">{t(`dashboard.insider.netBadge.${tone}`)}</div>
        </div>
      </div>
      <div className="flex gap-1" role="tablist">
        {(["symbol", "chrono"] as const).map((value) => (
          <button
            key={value}
            type="button"
            role="tab"
            aria-selected={tab === value}
            className={`rounded px-2 py-0.5 ${tab === value ? "bg-zinc-700" : "text-zinc-400 hover:bg-zinc-800"}`}
            onClick={() => setTab(value)}
          >
            {t(`dashboard.insider.drawer.tab.${value}`)}
          </button>
        ))}
      </div>
      {data.transactions.length === 0 && data.bySymbol.length === 0 ? (
        <p className="text-zinc-500">{t("dashboard.insider.drawer.none", { days })}</p>
      ) : tab === "symbol" ? (
        <table className="w-full text-left">
          <thead className="text-zinc-500">
            <tr>
              <th>{t("dashboard.insider.drawer.col.symbol")}</th>
              <th>{t("dashboard.insider.drawer.col.trades")}</th>
              <th>{t("dashboard.insider.drawer.col.net")}</th>
              <th>{t("dashboard.insider.drawer.col.latest")}</th>
            </tr>
          </thead>
          <tbody>
            {data.bySymbol.map((row) => (
              <tr
                key={row.symbol}
                className="cursor-pointer hover:bg-zinc-800"
                onClick={() => openStock(row.symbol, onClose)}
              >
                <td className="font-mono">{row.symbol}</td>
                <td>{row.transactions}</td>
                <td className={NET_CLASS[netTone(row.netValue)]}>{signedMoney(row.netValue, locale)}</td>
                <td>{row.latestDate}</td>
              </tr>
            ))}
          </tbody>
        </table>
      ) : (
        <table className="w-full text-left">
          <thead className="text-zinc-500">
            <tr>
              <th>{t("dashboard.insider.drawer.col.date")}</th>
              <th>{t("dashboard.insider.drawer.col.symbol")}</th>
              <th>{t("dashboard.insider.drawer.col.type")}</th>
              <th>{t("dashboard.insider.drawer.col.price")}</th>
              <th>{t("dashboard.insider.drawer.col.shares")}</th>
              <th>{t("dashboard.insider.drawer.col.value")}</th>
            </tr>
          </thead>
          <tbody>
            {data.transactions.map((row, i) => (
              <tr key={`${row.date}-${row.symbol}-${i}`}>
                <td>{row.date}</td>
                <td>
                  <button
                    type="button"
                    className="font-mono hover:underline"
                    onClick={() => openStock(row.symbol, onClose)}
                  >
                    {row.symbol}
                  </button>
                </td>
                <td>
                  <TypeBadge type={row.type} />
                </td>
                <td>{row.price === 0 ? "—" : `$${row.price.toFixed(2)}`}</td>
                <td>{row.shares.toLocaleString("en-US")}</td>
                <td>{money(row.value, locale)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </div>
  );
}

export function InsiderHistoryDrawer({
  name,
  initialPeriod = 365,
  onClose,
}: {
  name: string | null;
  initialPeriod?: HistoryPeriod;
  onClose: () => void;
}) {
  const t = useT();
  const [period, setPeriod] = useState<HistoryPeriod>(initialPeriod);
  const [cik, setCik] = useState<string | null>(null);
  const [forName, setForName] = useState(name);
  // A new name starts without the previous name's company choice.
  if (forName !== name) {
    setForName(name);
    setCik(null);
  }
  const load = useKeyedLoad(name === null ? null : JSON.stringify([name, period, cik]), () =>
    flowApi.fetchInsiderHistory(name ?? "", period, cik),
  );
  useEffect(() => {
    if (name === null) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [name, onClose]);
  if (name === null) return null;
  const shown = load.data?.insider.name || name;
  const options = load.data?.disambiguationRequired ? (load.data.possibleInsiders ?? []) : [];
  return (
    <div className="fixed inset-0 z-50 flex justify-end">
      <div
        className="absolute inset-0 bg-black/50 backdrop-blur-sm"
        data-testid="drawer-backdrop"
        aria-hidden="true"
        onClick={onClose}
      />
      <div
        role="dialog"
        aria-modal="true"
        aria-label={t("dashboard.insider.drawer.label", { name })}
        className="relative flex h-full w-full max-w-[600px] flex-col gap-2 overflow-y-auto border-l border-zinc-800 bg-zinc-950 p-3 text-xs text-zinc-200"
      >
        <div className="flex items-start gap-2">
          <div className="flex-1">
            <h2 className="text-sm font-semibold text-zinc-50" data-testid="drawer-name">
              {shown}
            </h2>
            {load.data ? (
              <p className="text-zinc-400">
                {[load.data.insider.primaryTitle, load.data.insider.primaryCompany]
                  .filter(Boolean)
                  .join(" · ")}
              </p>
            ) : null}
          </div>
          <fieldset className="flex gap-1" aria-label={t("dashboard.insider.drawer.period")}>
            {HISTORY_PERIODS.map((days) => (
              <button
                key={days}
                type="button"
                aria-pressed={period === days}
                className={`rounded px-1.5 py-0.5 ${period === days ? "bg-zinc-700" : "text-zinc-400 hover:bg-zinc-800"}`}
                onClick={() => setPeriod(days)}
              >
                {days === 90 ? "90d" : "1y"}
              </button>
            ))}
          </fieldset>
          <button
            type="button"
            aria-label={t("dashboard.insider.drawer.close")}
            className="rounded p-1 text-zinc-400 hover:bg-zinc-800"
            onClick={onClose}
          >
            <X size={14} aria-hidden="true" />
          </button>
        </div>
        {options.length > 0 ? (
          <Disambiguation name={name} options={options} cik={cik} onCik={setCik} />
        ) : null}
        <LoadedBody load={load}>{(data) => <Body data={data} days={period} onClose={onClose} />}</LoadedBody>
      </div>
    </div>
  );
}
