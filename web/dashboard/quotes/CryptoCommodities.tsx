// The crypto tiles and the "Commodities & Forex" widget, read from the dashboard's overview.
import { formatCurrency, formatNumber, MISSING_VALUE_TEXT, pricePrecision } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { useDashboardStore } from "../index";
import { selectDashboardData, selectLastUpdated } from "../store";
import { usMarketPhase } from "./math";
import { AsOfStamp, ChangeBadge } from "./parts";

/** A commodity price older than this wears the stale dot. */
export const COMMODITY_STALE_MS = 3 * 86_400_000;

type Obj = Record<string, unknown>;
const record = (value: unknown): Obj => (typeof value === "object" && value !== null ? (value as Obj) : {});
const num = (value: unknown): number | null =>
  typeof value === "number" && Number.isFinite(value) ? value : null;
const text = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);

const open = (symbol: string, name: string, type: "CRYPTO" | "COMMODITY" | "FOREX") =>
  useLayoutStore.getState().openAssetTab({ symbol, name, type });

const TILE =
  "flex flex-col gap-0.5 rounded border border-zinc-800 bg-zinc-900/60 p-1.5 text-left hover:border-zinc-600";

export function CryptoTiles() {
  const crypto = useDashboardStore((s) => s.data?.crypto);
  return (
    <div className="grid gap-1.5 p-2" style={{ gridTemplateColumns: "repeat(auto-fill, minmax(96px, 1fr))" }}>
      {Object.entries(crypto ?? {}).map(([pair, raw]) => {
        const quote = record(raw);
        const price = num(quote.price) ?? 0;
        const change = num(quote.todaysChangePerc) ?? 0;
        const shown = pair.replace(/\/USDT$/, "");
        return (
          <button
            key={pair}
            type="button"
            data-testid={`crypto-tile-${shown}`}
            className={TILE}
            onClick={() => open(pair, shown, "CRYPTO")}
          >
            <span className="font-semibold text-[11px] text-zinc-100">{shown}</span>
            <span className="text-[11px] text-zinc-300 tabular-nums">
              {price > 0 ? `$${formatNumber(price, pricePrecision("CRYPTO", price))}` : MISSING_VALUE_TEXT}
            </span>
            <ChangeBadge value={change} />
          </button>
        );
      })}
    </div>
  );
}

/** "EUR/USD" for a six-letter pair key, else the key as it is. */
export const forexName = (key: string) =>
  /^[A-Za-z]{6}$/.test(key) ? `${key.slice(0, 3)}/${key.slice(3)}` : key;

export function forexDigits(key: string, quoteCurrency: string | null): number {
  return quoteCurrency?.toUpperCase() === "JPY" || key.toUpperCase().endsWith("JPY") ? 2 : 4;
}

export function CommoditiesForexWidget() {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const overview = useDashboardStore(selectDashboardData);
  const lastUpdated = useDashboardStore(selectLastUpdated);
  const commodities = (overview?.commodities ?? []).map(record);
  const forex = Object.entries(overview?.forex ?? {});
  if (commodities.length === 0 && forex.length === 0)
    return <p className="p-3 text-center text-xs text-zinc-500">{t("dashboard.commodities.unavailable")}</p>;
  const now = Date.now();
  return (
    <div className="flex min-h-full flex-col gap-2 p-2 text-[11px]" data-testid="commodities-forex">
      {commodities.length > 0 ? (
        <section>
          <h4 className="mb-1 text-[10px] text-zinc-500 uppercase">
            {t("dashboard.commodities.commodities")}
          </h4>
          {commodities.map((item) => {
            const symbol = text(item.symbol) ?? "";
            const name = text(item.name) ?? symbol;
            const price = num(item.price);
            const change = num(item.changePercent);
            const date = text(item.date);
            const at = date === null ? null : Date.parse(date);
            const stale = at !== null && Number.isFinite(at) && now - at > COMMODITY_STALE_MS;
            return (
              <button
                key={symbol || name}
                type="button"
                data-testid={`commodity-${symbol}`}
                title={
                  at !== null && Number.isFinite(at)
                    ? t("dashboard.commodities.asOf", { date: new Date(at).toLocaleDateString(locale) })
                    : undefined
                }
                className="flex w-full items-center justify-between gap-2 rounded px-1 py-0.5 hover:bg-white/5"
                onClick={() => open(symbol, name, "COMMODITY")}
              >
                <span className="flex items-center gap-1 truncate text-zinc-200">
                  {name}
                  {stale ? (
                    <span
                      data-testid="stale-dot"
                      title={t("dashboard.commodities.stale")}
                      className="inline-block h-1.5 w-1.5 rounded-full bg-orange-400"
                    />
                  ) : null}
                </span>
                <span className="flex items-center gap-2 tabular-nums">
                  <span className="text-zinc-300">
                    {price === null
                      ? MISSING_VALUE_TEXT
                      : formatCurrency(price, text(item.currency) ?? "USD")}
                  </span>
                  {change === null ? (
                    <span className="text-zinc-500">—</span>
                  ) : (
                    <ChangeBadge value={change} />
                  )}
                </span>
              </button>
            );
          })}
        </section>
      ) : null}
      {forex.length > 0 ? (
        <section>
          <h4 className="mb-1 text-[10px] text-zinc-500 uppercase">{t("dashboard.commodities.forex")}</h4>
          {forex.map(([key, raw]) => {
            const quote = record(raw);
            const digits = forexDigits(key, text(quote.quote_currency));
            const mid = num(quote.mid);
            const previous = num(quote.previousClose);
            const bid = num(quote.bid);
            const ask = num(quote.ask);
            const fixed = (value: number | null) =>
              value === null ? MISSING_VALUE_TEXT : value.toFixed(digits);
            return (
              <button
                key={key}
                type="button"
                data-testid={`forex-${key}`}
                className="flex w-full items-center justify-between gap-2 rounded px-1 py-0.5 hover:bg-white/5"
                onClick={() => open(key, forexName(key), "FOREX")}
              >
                <span className="text-zinc-200">{forexName(key)}</span>
                <span className="flex items-center gap-2 tabular-nums">
                  <span className="text-zinc-300">
                    {mid !== null && mid > 0 ? mid.toFixed(digits) : MISSING_VALUE_TEXT}
                  </span>
                  {mid !== null && previous !== null && previous > 0 ? (
                    <ChangeBadge value={((mid - previous) / previous) * 100} />
                  ) : (
                    <span className="text-zinc-500">—</span>
                  )}
                  <span className="text-[10px] text-zinc-500">
                    {bid === null ? MISSING_VALUE_TEXT : `${fixed(bid)}/${fixed(ask)}`}
                  </span>
                </span>
              </button>
            );
          })}
        </section>
      ) : null}
      <AsOfStamp asOf={lastUpdated} marketClosed={usMarketPhase(overview?.marketStatus) !== "open"} bottom />
    </div>
  );
}
