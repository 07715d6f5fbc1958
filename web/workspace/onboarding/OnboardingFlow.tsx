// The two-step introduction before an account exists: the welcome step (ticker bands and a chart
// carousel behind the pitch) and the proof step (a replayed audit trail). Ending it either way
// hands over to registration.
import { useEffect, useMemo, useRef, useState } from "react";
import { fillPlaceholders, useLocalized, useT } from "../../foundation/i18n";
import { BrandLogo } from "../../foundation/ui";
import { analytics, crashBreadcrumbs } from "../../telemetry";
import { useLiveTickerItems, useReducedMotion } from "./hooks";
import { CAROUSEL, INTRO, SCENARIO_IDS, SCENARIOS, type ScenarioId } from "./introTexts";
import { MiniChart } from "./MiniChart";
import { useReplay } from "./replay";
import { bandRows, CHART_FALLBACKS, carouselSeries, formatBandChange, formatBandPrice } from "./series";
import { INTRO_STEP_KEY, storedIntroStep, writeKey } from "./storage";
import { TickerBand } from "./TickerBand";
import "./onboarding.css";

const STEPS = ["welcome", "proof"] as const;
type StepId = (typeof STEPS)[number];

export const HEADLINE_IN_MS = 80;
export const REST_IN_MS = 720;
export const REDUCED_IN_MS = 60;
export const CAROUSEL_EVERY_MS = 4_200;
export const CAROUSEL_FADE_MS = 280;
export const REDUCED_REPLAY_MS = 80;

export function OnboardingFlow({ onComplete, onSkip }: { onComplete: () => void; onSkip: () => void }) {
  const { lang, L } = useLocalized();
  const reduced = useReducedMotion();
  const [index, setIndex] = useState<0 | 1>(storedIntroStep);
  const completed = useRef(false);
  const replayed = useRef<number[]>([]);
  const shownAt = useRef(Date.now());
  const previousDwell = useRef<number | null>(null);
  const startedAt = useRef(Date.now());
  const summary = analytics.useSessionSummary("onboarding", () => ({
    locale: lang,
    totalSteps: STEPS.length,
    completed: completed.current,
  }));
  const stepId: StepId = STEPS[index];

  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    analytics.track("onboarding_started", {
      locale: lang,
      reducedMotion: reduced,
      esConditional: lang === "es",
      version: "v4",
    });
  }, [lang, reduced]);

  // biome-ignore lint/correctness/useExhaustiveDependencies: one record per step shown, in the language of that moment.
  useEffect(() => {
    writeKey(INTRO_STEP_KEY, String(index));
    crashBreadcrumbs.record({
      category: "onboarding",
      message: `step:${stepId}`,
      level: "info",
      data: { step: stepId, locale: lang },
    });
    analytics.track("onboarding_step_viewed", {
      step: index + 1,
      stepId,
      dwellMsPrev: previousDwell.current,
      locale: lang,
    });
    summary.bump("step_viewed");
    shownAt.current = Date.now();
  }, [index]);

  const leaveStep = () => {
    const ms = Date.now() - shownAt.current;
    previousDwell.current = ms;
    return ms;
  };

  const advance = () => {
    const ms = leaveStep();
    analytics.track("onboarding_step_dwell", { step: index + 1, stepId, ms });
    analytics.track("onboarding_step_completed", { step: index + 1, stepId });
    if (index === STEPS.length - 1) {
      analytics.track("onboarding_completed", {
        durationMs: Date.now() - startedAt.current,
        replayedSteps: replayed.current.slice(),
        locale: lang,
      });
      completed.current = true;
      writeKey(INTRO_STEP_KEY, null);
      onComplete();
      return;
    }
    setIndex(1);
  };

  const back = () => {
    if (index === 0) return;
    leaveStep();
    replayed.current.push(index - 1);
    setIndex(0);
  };

  const skip = () => {
    analytics.track("onboarding_skipped", { atStep: index + 1, atStepId: stepId, reason: "skip_button" });
    writeKey(INTRO_STEP_KEY, null);
    onSkip();
  };

  const createAccount = (
    <button
      type="button"
      onClick={skip}
      data-testid="onboarding-skip"
      className="rounded-md bg-amber-500 px-4 py-2 text-sm font-semibold text-stone-950 hover:bg-amber-400"
    >
      {L(INTRO.createAccount)}
    </button>
  );

  return (
    <main
      data-testid="onboarding-flow"
      data-step={stepId}
      className="relative flex min-h-dvh flex-col overflow-hidden bg-neutral-950 text-stone-100"
    >
      <header className="relative z-10 flex items-center gap-4 px-6 py-4">
        <BrandLogo size="md" />
        <span className="flex items-center gap-1.5" aria-hidden="true">
          {STEPS.map((id, i) => (
            <span
              key={id}
              className={`rounded-full ${
                i === index
                  ? "h-2.5 w-2.5 bg-amber-400"
                  : i < index
                    ? "h-2 w-2 bg-stone-500"
                    : "h-2 w-2 bg-stone-700"
              }`}
            />
          ))}
        </span>
        <span className="text-xs text-stone-400" data-testid="onboarding-step-counter">
          {fillPlaceholders(L(INTRO.step), { n: index + 1, total: STEPS.length })}
        </span>
      </header>
      {stepId === "welcome" ? (
        <WelcomeStep reduced={reduced} primary={createAccount} onContinue={advance} />
      ) : (
        <ProofStep reduced={reduced} primary={createAccount} onBack={back} onContinue={advance} />
      )}
    </main>
  );
}

/** The three bands: top, under it, and at the foot, clear of the pitch in the middle. */
const BANDS = [
  { row: "us", seconds: 68, direction: "left", place: "top-0", testId: "band-us" },
  { row: "fxCrypto", seconds: 82, direction: "right", place: "top-7", testId: "band-fx" },
  { row: "europe", seconds: 74, direction: "left", place: "bottom-2", testId: "band-eu" },
] as const;

/** Two owned timers: the headline shows first, the rest a moment later. */
function useStaggeredReveal(reduced: boolean): { headline: boolean; rest: boolean } {
  const [shown, setShown] = useState({ headline: false, rest: false });
  useEffect(() => {
    const first = setTimeout(
      () => setShown((s) => ({ ...s, headline: true })),
      reduced ? REDUCED_IN_MS : HEADLINE_IN_MS,
    );
    const second = setTimeout(
      () => setShown({ headline: true, rest: true }),
      reduced ? REDUCED_IN_MS : REST_IN_MS,
    );
    return () => {
      clearTimeout(first);
      clearTimeout(second);
    };
  }, [reduced]);
  return shown;
}

function WelcomeStep({
  reduced,
  primary,
  onContinue,
}: {
  reduced: boolean;
  primary: React.ReactNode;
  onContinue: () => void;
}) {
  const { L } = useLocalized();
  const live = useLiveTickerItems();
  const rows = useMemo(() => bandRows(live), [live]);
  const shown = useStaggeredReveal(reduced);
  return (
    <section className="relative flex flex-1 flex-col">
      {BANDS.map((band) => (
        <div
          key={band.row}
          aria-hidden="true"
          className={`pointer-events-none absolute inset-x-0 opacity-40 ${band.place}`}
        >
          <TickerBand
            items={rows[band.row].items}
            example={rows[band.row].example}
            seconds={band.seconds}
            direction={band.direction}
            reducedMotion={reduced}
            testId={band.testId}
          />
        </div>
      ))}
      <div className="relative z-10 mx-auto grid w-full max-w-6xl flex-1 items-center gap-10 px-6 py-16 lg:grid-cols-2">
        <div className="space-y-6">
          <h1
            className={`zuvo-fade text-4xl font-semibold leading-tight ${shown.headline ? "opacity-100" : "opacity-0"}`}
          >
            {L(INTRO.welcome.headline)}
          </h1>
          <div className={`zuvo-fade space-y-6 ${shown.rest ? "opacity-100" : "opacity-0"}`}>
            <p className="text-base text-stone-300">{L(INTRO.welcome.subhead)}</p>
            <ul className="flex flex-wrap gap-2 text-xs">
              {L(INTRO.welcome.pills).map((pill) => (
                <li key={pill} className="rounded-full border border-stone-700 px-3 py-1 text-stone-300">
                  {pill}
                </li>
              ))}
            </ul>
            <div className="flex gap-3">
              {primary}
              <button
                type="button"
                onClick={onContinue}
                data-testid="onboarding-continue"
                className="rounded-md border border-stone-700 px-4 py-2 text-sm text-stone-100 hover:bg-stone-800"
              >
                {L(INTRO.welcome.secondary)}
              </button>
            </div>
          </div>
        </div>
        <div className={`zuvo-fade ${shown.rest ? "opacity-100" : "opacity-0"}`}>
          <ChartCarousel reduced={reduced} />
        </div>
      </div>
    </section>
  );
}

function ChartCarousel({ reduced }: { reduced: boolean }) {
  const { lang } = useLocalized();
  const live = useLiveTickerItems();
  const slides = CAROUSEL[lang];
  const [active, setActive] = useState(0);
  const [fading, setFading] = useState(false);
  useEffect(() => {
    if (reduced) return;
    let fade: ReturnType<typeof setTimeout> | null = null;
    const every = setInterval(() => {
      setFading(true);
      fade = setTimeout(() => {
        fade = null;
        setActive((n) => (n + 1) % slides.length);
        setFading(false);
      }, CAROUSEL_FADE_MS);
    }, CAROUSEL_EVERY_MS);
    return () => {
      clearInterval(every);
      if (fade !== null) clearTimeout(fade);
    };
  }, [reduced, slides.length]);
  const slide = slides[active % slides.length] ?? slides[0];
  const symbol = slide?.symbol ?? "SPY";
  const quote = live.find((item) => item.symbol === symbol);
  const fallback = CHART_FALLBACKS[symbol];
  const price = quote?.price ?? fallback?.price ?? 0;
  const change = quote ? quote.change : (fallback?.change ?? null);
  const up = (change ?? 0) >= 0;
  const points = useMemo(() => carouselSeries(symbol, price, up, Date.now() / 1000), [symbol, price, up]);
  return (
    <div
      className="rounded-2xl border border-stone-800 bg-stone-900/80 p-4"
      data-testid="onboarding-carousel"
      data-slide={symbol}
    >
      <div className={`zuvo-fade ${fading ? "opacity-0" : "opacity-100"}`}>
        <div className="flex items-baseline gap-2">
          <span className="text-sm text-stone-300">{slide?.caption}</span>
          <span className="ml-auto font-mono text-stone-100">
            {formatBandPrice(price, quote?.priceKind ?? "currency")}
          </span>
          <span className={`font-mono text-xs ${up ? "text-emerald-400" : "text-rose-400"}`}>
            {formatBandChange(change)}
          </span>
        </div>
        <MiniChart points={points} up={up} height={200} />
      </div>
      <div className="mt-3 flex justify-center gap-2">
        {slides.map((s, i) => (
          <button
            key={s.symbol}
            type="button"
            aria-label={s.caption}
            aria-current={i === active}
            onClick={() => setActive(i)}
            className={`h-2 w-2 rounded-full ${i === active ? "bg-amber-400" : "bg-stone-600"}`}
          />
        ))}
      </div>
    </div>
  );
}

const PROOF_TIMING = { firstStepMs: 200, stepEveryMs: 280, charMs: 1000 / 42 };

function ProofStep({
  reduced,
  primary,
  onBack,
  onContinue,
}: {
  reduced: boolean;
  primary: React.ReactNode;
  onBack: () => void;
  onContinue: () => void;
}) {
  const { lang, L } = useLocalized();
  const [chosen, setChosen] = useState<ScenarioId | null>(null);
  const scenario = chosen ? SCENARIOS[lang][chosen] : null;
  const replay = useReplay(
    chosen ? `${chosen}:${lang}` : null,
    {
      ...PROOF_TIMING,
      stepEveryMs: reduced ? 80 : PROOF_TIMING.stepEveryMs,
      steps: scenario?.steps.length ?? 0,
      answerChars: scenario?.answer.length ?? 0,
    },
    reduced ? REDUCED_REPLAY_MS : null,
  );
  return (
    <section className="relative z-10 mx-auto grid w-full max-w-6xl flex-1 items-start gap-10 px-6 py-12 lg:grid-cols-2">
      <div className="space-y-5">
        <h1 className="text-4xl font-semibold leading-tight">{L(INTRO.proof.headline)}</h1>
        <p className="text-base text-stone-300">{L(INTRO.proof.subhead)}</p>
        <p className="text-sm text-stone-400">{L(INTRO.proof.prompt)}</p>
        <div className="flex flex-wrap gap-2">
          {SCENARIO_IDS.map((id) => (
            <button
              key={id}
              type="button"
              aria-pressed={chosen === id}
              onClick={() => setChosen(id)}
              data-testid={`onboarding-scenario-${id}`}
              className={`rounded-full border px-3 py-1 text-xs ${
                chosen === id
                  ? "border-amber-400 text-amber-300"
                  : "border-stone-700 text-stone-300 hover:border-stone-500"
              }`}
            >
              {SCENARIOS[lang][id].chip}
            </button>
          ))}
        </div>
        <div className="flex gap-3 pt-2">
          <button
            type="button"
            onClick={onBack}
            data-testid="onboarding-back"
            className="rounded-md border border-stone-700 px-4 py-2 text-sm text-stone-300 hover:bg-stone-800"
          >
            {L(INTRO.back)}
          </button>
          {primary}
          <button
            type="button"
            onClick={onContinue}
            data-testid="onboarding-continue"
            className="rounded-md border border-stone-700 px-4 py-2 text-sm text-stone-100 hover:bg-stone-800"
          >
            {L(INTRO.continue)}
          </button>
        </div>
        <p className="text-[11px] text-stone-500">{L(INTRO.proof.disclaimer)}</p>
      </div>
      <AuditPanel scenario={scenario} steps={replay.steps} chars={replay.chars} done={replay.done} />
    </section>
  );
}

function AuditPanel({
  scenario,
  steps,
  chars,
  done,
}: {
  scenario: { question: string; steps: readonly string[]; answer: string } | null;
  steps: number;
  chars: number;
  done: boolean;
}) {
  const t = useT();
  return (
    <div
      className="rounded-2xl border border-stone-800 bg-stone-900/80 p-4 text-sm"
      data-testid="onboarding-audit"
    >
      <div className="mb-3 flex justify-between text-xs text-stone-400">
        <span>{t("onboarding.desk.auditTrail")}</span>
        <span className="font-mono">{t("onboarding.desk.toolStepStream")}</span>
      </div>
      {scenario ? (
        <div className="space-y-3">
          <p className="ml-auto w-fit max-w-[85%] rounded-lg bg-stone-800 px-3 py-2 text-stone-100">
            {scenario.question}
          </p>
          <ul className="space-y-1 font-mono text-[11px] text-stone-400" data-testid="onboarding-tool-steps">
            {scenario.steps.slice(0, steps).map((line) => (
              <li key={line}>{line}</li>
            ))}
          </ul>
          {chars > 0 ? (
            <p className="text-stone-200" data-testid="onboarding-answer">
              {scenario.answer.slice(0, chars)}
              {done ? null : (
                <span className="ml-0.5 inline-block w-1.5 animate-pulse bg-stone-300">&nbsp;</span>
              )}
            </p>
          ) : null}
        </div>
      ) : null}
      <div className="mt-4 rounded-md border border-stone-800 px-3 py-2 text-xs text-stone-500">
        {t("onboarding.desk.ask")}
      </div>
    </div>
  );
}
