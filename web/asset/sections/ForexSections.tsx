// A forex pair's helpers: its currencies and class, the trading sessions of the hour and the
// converter at the current rate.
import { ArrowLeftRight } from "lucide-react";
import { useState } from "react";
import { formatNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import {
  converterAmount,
  converterInput,
  FOREX_SESSIONS,
  forexPair,
  recordOf,
  sessionsOpen,
  text,
} from "./rules";
import { Badge, SectionCard } from "./ui";

export function ForexInfoSection({ symbol }: { symbol: string }) {
  const t = useT();
  const { base, quote, kind } = forexPair(symbol);
  return (
    <SectionCard testId="forex-info-section" title={`${base}/${quote}`}>
      <div className="flex items-center justify-between">
        <span className="text-stone-300">
          {base} → {quote}
        </span>
        <Badge tone={kind === "major" ? "green" : kind === "minor" ? "amber" : "grey"} testId="forex-class">
          {t(`asset.forex.${kind}`)}
        </Badge>
      </div>
    </SectionCard>
  );
}

export function MarketSessionSection({ status, now }: { status: unknown; now: number }) {
  const t = useT();
  const word = text(recordOf(status).market) ?? t("asset.forex.unknown");
  const lit = /open|extended/i.test(word);
  const hour = new Date(now).getUTCHours();
  const open = sessionsOpen(hour);
  return (
    <SectionCard testId="market-session-section" title={t("asset.forex.sessions")}>
      <p className={lit ? "text-green-300" : "text-stone-400"}>{word}</p>
      <ul className="mt-1 flex gap-2">
        {FOREX_SESSIONS.map(([name, from, to]) => (
          <li
            key={name}
            data-open={open.has(name)}
            className={`rounded border px-1.5 py-0.5 text-[10px] ${open.has(name) ? "border-green-500/40 text-green-300" : "border-stone-700 text-stone-500"}`}
          >
            {t(`asset.forex.${name}`)} {String(from).padStart(2, "0")}:00-{String(to).padStart(2, "0")}:00
          </li>
        ))}
      </ul>
      {open.has("tokyo") && open.has("london") && (
        <p className="mt-1 text-[10px] text-amber-300">
          {t("asset.forex.overlapTokyoLondon")} {t("asset.forex.highLiquidity")}
        </p>
      )}
      {open.has("london") && open.has("newYork") && (
        <p className="mt-1 text-[10px] text-amber-300">
          {t("asset.forex.overlapLondonNy")} {t("asset.forex.highLiquidity")}
        </p>
      )}
    </SectionCard>
  );
}

export function ConverterSection({ symbol, rate }: { symbol: string; rate: number }) {
  const t = useT();
  const { base, quote } = forexPair(symbol);
  const [input, setInput] = useState("1000");
  const [swapped, setSwapped] = useState(false);
  const amount = converterAmount(input);
  const result = amount === null ? null : swapped ? amount / rate : amount * rate;
  const [from, to] = swapped ? [quote, base] : [base, quote];
  return (
    <SectionCard testId="converter-section" title={t("asset.forex.conversion")}>
      <div className="flex items-center gap-2">
        <input
          aria-label={t("asset.forex.amount")}
          inputMode="decimal"
          maxLength={32}
          value={input}
          onChange={(event) => setInput(converterInput(event.target.value))}
          className="w-28 rounded border border-stone-700 bg-stone-900 px-2 py-0.5 text-stone-100"
        />
        <span className="text-stone-400">{from}</span>
        <button
          type="button"
          title={t("asset.forex.swap")}
          aria-label={t("asset.forex.swap")}
          onClick={() => setSwapped((was) => !was)}
          className="rounded border border-stone-700 p-1 text-stone-300 hover:bg-stone-800"
        >
          <ArrowLeftRight size={12} aria-hidden="true" />
        </button>
        <span data-testid="converter-result" className="text-stone-100 tabular-nums">
          {result === null ? "--" : formatNumber(result, Math.abs(result) < 1 ? 4 : 2)}
        </span>
        <span className="text-stone-400">{to}</span>
      </div>
      <p className="mt-1 text-[10px] text-stone-500">
        1 {base} = {formatNumber(rate, 4)} {quote}
      </p>
    </SectionCard>
  );
}
