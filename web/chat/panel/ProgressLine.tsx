// The live line under a streaming answer: phase phrases that rotate, the running steps, elapsed
// time, and the stall texts with a stop button when no event has come for a while.
import { Loader2, Square } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { type TranslationKey, useT } from "../../foundation/i18n";
import { STALL_TEXT_KEYS, streamStall } from "../progress";
import type { ToolStep } from "../types";
import { useShow } from "./shown";
import {
  elapsedText,
  type ProgressPhase,
  progressPhase,
  progressStepLabel,
  type Shown,
  visibleSteps,
} from "./steps";
import { StepChips } from "./ToolSteps";

export const PHRASE_MS = 3400;
export const STEPS_READ_MS = 200;

const list = (section: string, names: readonly string[]): Shown[] =>
  names.map((name) => ({ key: `chat.ui.progress.${section}.${name}` as TranslationKey }));

const PHRASES: Readonly<Record<ProgressPhase, Shown[]>> = {
  connecting: list("connecting", [
    "query",
    "sources",
    "markets",
    "plan",
    "feeds",
    "tools",
    "approach",
    "context",
  ]),
  tools: list("tools", ["analysis", "numbers", "crossRef", "signals", "patterns"]),
  processing: list("processing", ["synthesize", "build", "dots", "format", "review", "compile"]),
  generating: list("generating", ["write", "compose", "connect", "draft", "together", "structure"]),
};

/** The phrase of turn `turn` for this phase and these steps (synthetic ones count). */
export function progressPhrase(phase: ProgressPhase, steps: readonly ToolStep[], turn: number): Shown {
  const phrases = PHRASES[phase];
  const pick = <T,>(items: readonly T[], n: number) => items[n % items.length]!;
  if (phase === "connecting") return pick(phrases, turn);
  if (phase === "tools") {
    const running = steps.filter((s) => s.status === "running");
    return running.length > 0 ? progressStepLabel(pick(running, turn)) : pick(phrases, turn);
  }
  const completed = steps.filter((s) => s.status === "completed");
  if (turn % 2 === 1 && completed.length > 0) return progressStepLabel(pick(completed, (turn - 1) / 2));
  return pick(phrases, Math.floor(turn / 2));
}

/** The latest value, taken at most once per `ms`. */
function useSampled<T>(value: T, ms: number, now: number): T {
  const sample = useRef({ value, at: now });
  if (sample.current.value !== value && now - sample.current.at >= ms) sample.current = { value, at: now };
  return sample.current.value;
}

export interface ProgressLineProps {
  content: string;
  steps: readonly ToolStep[] | undefined;
  streamStartedAt: number;
  lastEventAt: number;
  onStop: () => void;
}

export function ProgressLine({ content, steps, streamStartedAt, lastEventAt, onStop }: ProgressLineProps) {
  const t = useT();
  const show = useShow();
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), STEPS_READ_MS);
    return () => clearInterval(timer);
  }, []);
  const allSteps = useSampled(steps ?? [], STEPS_READ_MS, now);
  const phase = progressPhase(content, allSteps);
  const turn = Math.max(0, Math.floor((now - streamStartedAt) / PHRASE_MS));
  const stall = streamStall({ isStreaming: true, lastEventAt }, now);
  const shownSteps = visibleSteps(allSteps);
  const elapsed = elapsedText(now - streamStartedAt);

  if (stall) {
    const texts = STALL_TEXT_KEYS[stall];
    return (
      <div
        className="flex flex-col gap-1 rounded border border-amber-900/50 bg-amber-950/20 p-2"
        aria-live="polite"
      >
        <div className="text-[12px] font-medium text-amber-200">{t(texts.title as TranslationKey)}</div>
        <div className="text-[11px] text-stone-400">{t(texts.note as TranslationKey)}</div>
        <button
          type="button"
          onClick={onStop}
          className="flex items-center gap-1 self-start rounded border border-stone-700 px-2 py-0.5 text-[11px] text-stone-200 hover:bg-white/5"
        >
          <Square size={10} aria-hidden="true" />
          {t(STALL_TEXT_KEYS.stop as TranslationKey)}
        </button>
      </div>
    );
  }

  return (
    <div className="flex flex-col gap-1.5" data-testid="progress-line" data-phase={phase}>
      {shownSteps.length > 0 ? <StepChips steps={shownSteps} /> : null}
      <div className="flex items-center gap-1.5 text-[12px] text-stone-400">
        <Loader2 size={12} className="animate-spin" aria-hidden="true" />
        <span key={`${phase}-${turn}`} className="zuvo-phrase">
          {show(progressPhrase(phase, allSteps, turn))}
        </span>
        {elapsed ? <span className="ml-auto tabular-nums text-stone-500">{show(elapsed)}</span> : null}
      </div>
      {phase === "connecting" ? (
        <div className="flex flex-col gap-1" aria-hidden="true">
          <div className="zuvo-shimmer h-2 w-11/12 rounded" />
          <div className="zuvo-shimmer h-2 w-9/12 rounded" />
          <div className="zuvo-shimmer h-2 w-7/12 rounded" />
        </div>
      ) : null}
    </div>
  );
}
