// The live desk beside the sign-in forms: quotes, a quote card with its chart, a short watchlist,
// and the audit trail of one question replayed once.
import { useMemo } from "react";
import { useLocalized, useT } from "../../foundation/i18n";
import { useLiveTickerItems, useReducedMotion } from "./hooks";
import { SCENARIOS } from "./introTexts";
import { MiniChart } from "./MiniChart";
import { useReplay } from "./replay";
import {
  formatBandChange,
  formatPreviewPrice,
  previewQuote,
  previewSeries,
  SAMPLE_ROWS,
  toBandItem,
} from "./series";
import { EXAMPLE_BADGE, TickerBand } from "./TickerBand";

const PLAN_TIMING = { firstStepMs: 400, stepEveryMs: 320, charMs: 22 };
const SAMPLES = [...SAMPLE_ROWS.us, ...SAMPLE_ROWS.fxCrypto, ...SAMPLE_ROWS.europe];

export function DeskPreview() {
  const t = useT();
  const { lang, L } = useLocalized();
  const reduced = useReducedMotion();
  const live = useLiveTickerItems();
  const quotes = useMemo(
    () => (live.length > 0 ? live.slice(0, 10).map(toBandItem) : SAMPLES.slice(0, 10)),
    [live],
  );
  const cardSymbol = lang === "es" ? "IBEX" : "SPY";
  const card = previewQuote(
    cardSymbol,
    live.find((item) => item.symbol === cardSymbol),
  );
  const points = useMemo(
    () => previewSeries(cardSymbol, card.price, card.change >= 0, Date.now() / 1000),
    [cardSymbol, card.price, card.change],
  );
  const scenario = SCENARIOS[lang === "es" ? "es" : "en"].nvda;
  const replay = useReplay(
    `preview:${lang}`,
    { ...PLAN_TIMING, steps: scenario.steps.length, answerChars: scenario.answer.length },
    reduced ? 80 : null,
  );
  const watch = quotes.slice(1, 6);

  return (
    <section
      aria-hidden="true"
      data-testid="desk-preview"
      className="flex h-full flex-col gap-3 overflow-hidden rounded-2xl border border-stone-800 bg-stone-950 p-4"
    >
      <header className="flex items-center gap-2 text-xs">
        <span className="font-semibold text-stone-100">Zuvo Terminal</span>
        <span className="text-stone-400">{t("onboarding.desk.title")}</span>
        <span className="rounded bg-stone-800 px-1 text-[9px] uppercase text-stone-400">
          {L(EXAMPLE_BADGE)}
        </span>
        <span className="ml-auto flex items-center gap-1 text-[10px] text-emerald-400">
          <span className="zuvo-live-pulse h-1.5 w-1.5 rounded-full bg-emerald-400" />
          LIVE <span className="text-stone-500">US · RTH</span>
        </span>
      </header>
      <TickerBand
        items={quotes}
        seconds={48}
        direction="left"
        example={live.length === 0}
        reducedMotion={reduced}
      />
      <TickerBand
        items={quotes}
        seconds={56}
        direction="right"
        example={false}
        reducedMotion={reduced}
        className="opacity-55"
      />
      <div className="grid min-h-0 flex-1 grid-cols-[2fr_1fr] gap-3">
        <div className="rounded-xl border border-stone-800 p-3" data-testid="desk-preview-quote">
          <div className="flex items-baseline gap-2">
            <span className="font-semibold text-stone-100">{card.symbol}</span>
            <span className="text-xs text-stone-400">{card.name}</span>
            <span className="ml-auto font-mono text-lg text-stone-100">
              {formatPreviewPrice(card.symbol, card.price)}
            </span>
            <span className={`font-mono text-xs ${card.change >= 0 ? "text-emerald-400" : "text-rose-400"}`}>
              {formatBandChange(card.change)}
            </span>
          </div>
          <dl className="mt-1 flex gap-4 text-[11px] text-stone-400">
            {(
              [
                ["open", card.open],
                ["high", card.high],
                ["low", card.low],
              ] as const
            ).map(([key, value]) => (
              <div key={key} className="flex gap-1">
                <dt>{t(`onboarding.desk.${key}`)}</dt>
                <dd className="font-mono text-stone-200">{formatPreviewPrice(card.symbol, value)}</dd>
              </div>
            ))}
          </dl>
          <MiniChart
            points={points}
            up={card.change >= 0}
            height={220}
            hideCrowdedLabels
            testId="desk-preview-chart"
          />
        </div>
        <div className="rounded-xl border border-stone-800 p-3 text-xs">
          <div className="mb-2 flex justify-between text-stone-400">
            <span>{t("dashboard.widget.watchlist")}</span>
            <span>{t("onboarding.desk.assets", { count: watch.length })}</span>
          </div>
          <ul className="space-y-1 font-mono">
            {watch.map((item) => (
              <li key={item.symbol} className="flex justify-between">
                <span className="text-stone-300">{item.symbol}</span>
                <span className={item.up ? "text-emerald-400" : "text-rose-400"}>
                  {formatBandChange(item.change)}
                </span>
              </li>
            ))}
          </ul>
        </div>
      </div>
      <div className="rounded-xl border border-stone-800 p-3 text-xs" data-testid="desk-preview-audit">
        <div className="mb-1 flex justify-between text-stone-400">
          <span>{t("onboarding.desk.auditTrail")}</span>
          <span className="font-mono">{t("onboarding.desk.toolStepStream")}</span>
        </div>
        <ul className="space-y-0.5 font-mono text-[11px] text-stone-400">
          {scenario.steps.slice(0, replay.steps).map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ul>
        {replay.chars > 0 ? (
          <p className="mt-2 text-stone-200">{scenario.answer.slice(0, replay.chars)}</p>
        ) : null}
        {replay.done ? (
          <p className="mt-1 text-[10px] text-stone-500">{t("onboarding.desk.disclaimer")}</p>
        ) : null}
        <p className="mt-2 text-[10px] text-stone-500">{t("onboarding.desk.sameEngine")}</p>
      </div>
    </section>
  );
}
