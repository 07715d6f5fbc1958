// The all / open / closed switch of the trade lists.
import { type TranslationKey, useT } from "../../../foundation/i18n";

export type TradeFilter = "all" | "open" | "closed";

const FILTERS: readonly { id: TradeFilter; key: TranslationKey }[] = [
  { id: "all", key: "botPortfolio.trades.all" },
  { id: "open", key: "botPortfolio.trades.open" },
  { id: "closed", key: "botPortfolio.trades.closed" },
];

export function TradeFilterButtons({
  value,
  onChange,
}: {
  value: TradeFilter;
  onChange(filter: TradeFilter): void;
}) {
  const t = useT();
  return (
    <div className="flex gap-1">
      {FILTERS.map((f) => (
        <button
          key={f.id}
          type="button"
          aria-pressed={value === f.id}
          onClick={() => onChange(f.id)}
          className={`rounded px-1.5 py-0.5 text-[10px] ${value === f.id ? "bg-zinc-200 text-zinc-900" : "bg-zinc-800 text-zinc-400 hover:text-zinc-200"}`}
        >
          {t(f.key)}
        </button>
      ))}
    </div>
  );
}
