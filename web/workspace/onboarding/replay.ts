// A replayed audit trail: tool steps appear one by one, then the answer is typed. The run owns
// its one pending timer; stopping it (step change, unmount) clears that timer.
import { useEffect, useState } from "react";

export interface ReplayPlan {
  steps: number;
  answerChars: number;
  firstStepMs: number;
  stepEveryMs: number;
  charMs: number;
}

export interface ReplayState {
  steps: number;
  chars: number;
  done: boolean;
}

export const REPLAY_START: ReplayState = { steps: 0, chars: 0, done: false };

/** Runs the plan, reporting each change; returns the stop function. */
export function runReplay(plan: ReplayPlan, report: (state: ReplayState) => void): () => void {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let state = REPLAY_START;
  const after = (ms: number, work: () => void) => {
    timer = setTimeout(() => {
      timer = null;
      work();
    }, ms);
  };
  const type = () => {
    if (state.chars >= plan.answerChars) {
      state = { ...state, done: true };
      report(state);
      return;
    }
    state = { ...state, chars: state.chars + 1 };
    report(state);
    after(plan.charMs, type);
  };
  const step = () => {
    state = { ...state, steps: state.steps + 1 };
    report(state);
    if (state.steps < plan.steps) after(plan.stepEveryMs, step);
    else after(plan.charMs, type);
  };
  if (plan.steps > 0) after(plan.firstStepMs, step);
  else after(plan.firstStepMs, type);
  return () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
}

/** Everything at once, a moment after the start (reduced motion). */
export function showAllAfter(plan: ReplayPlan, ms: number, report: (state: ReplayState) => void): () => void {
  const timer = setTimeout(() => report({ steps: plan.steps, chars: plan.answerChars, done: true }), ms);
  return () => clearTimeout(timer);
}

/** The replay of `plan` while `runKey` stays the same; a new key starts over, null shows nothing. */
export function useReplay(runKey: string | null, plan: ReplayPlan, instantMs: number | null): ReplayState {
  const [state, setState] = useState<ReplayState>(REPLAY_START);
  // biome-ignore lint/correctness/useExhaustiveDependencies: the key names the plan; a new plan object each render must not restart it.
  useEffect(() => {
    setState(REPLAY_START);
    if (runKey === null) return;
    return instantMs !== null ? showAllAfter(plan, instantMs, setState) : runReplay(plan, setState);
  }, [runKey, instantMs]);
  return state;
}
