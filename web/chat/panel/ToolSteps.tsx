// The tool steps of an answer: one chip per step, the summary button, and the foldable details.
import { AlertCircle, CheckCircle2, ChevronDown, ChevronRight, Loader2 } from "lucide-react";
import { memo, useEffect, useState } from "react";
import { useT } from "../../foundation/i18n";
import type { ToolStep } from "../types";
import { copyText } from "./clipboard";
import { StepPinButton } from "./StepPinButton";
import { useShow } from "./shown";
import {
  chipName,
  queryText,
  resultSummary,
  type SourceTone,
  shortLabel,
  stepsSummary,
  toolSource,
} from "./steps";

export const STEP_COPIED_MS = 1500;

const TONE_CLASS: Readonly<Record<SourceTone, string>> = {
  blue: "text-sky-300",
  gold: "text-amber-300",
  cyan: "text-cyan-300",
  green: "text-emerald-300",
  purple: "text-violet-300",
  red: "text-rose-300",
  neutral: "text-stone-400",
};

const CHIP_CLASS: Readonly<Record<ToolStep["status"], string>> = {
  running: "border-sky-800/60 bg-sky-950/40 text-sky-200",
  completed: "border-emerald-800/50 bg-emerald-950/30 text-emerald-200",
  failed: "border-rose-800/60 bg-rose-950/40 text-rose-200",
};

const stepKey = (step: ToolStep, index: number) =>
  step.toolCallId ?? `${step.displayName ?? step.tool}-${index}`;

/** One chip per (visible) step: name, arrow, result. */
export function StepChips({ steps }: { steps: readonly ToolStep[] }) {
  const show = useShow();
  return (
    <ul className="flex flex-wrap gap-1" data-testid="tool-step-chips">
      {steps.map((step, index) => (
        <li
          key={stepKey(step, index)}
          data-status={step.status}
          className={`rounded border px-1.5 py-0.5 font-mono text-[10.5px] ${CHIP_CLASS[step.status]}`}
        >
          {chipName(step)} <span aria-hidden="true">→</span> {show(resultSummary(step))}
        </li>
      ))}
    </ul>
  );
}

function StatusIcon({ status }: { status: ToolStep["status"] }) {
  if (status === "running")
    return <Loader2 size={12} className="animate-spin text-sky-300" aria-hidden="true" />;
  if (status === "failed") return <AlertCircle size={12} className="text-rose-300" aria-hidden="true" />;
  return <CheckCircle2 size={12} className="text-emerald-300" aria-hidden="true" />;
}

function StepDetail({ step }: { step: ToolStep }) {
  const t = useT();
  const [open, setOpen] = useState(false);
  const [copied, setCopied] = useState(false);
  useEffect(() => {
    if (!copied) return;
    const timer = setTimeout(() => setCopied(false), STEP_COPIED_MS);
    return () => clearTimeout(timer);
  }, [copied]);
  const source = toolSource(step.tool);
  const query = queryText(step.args);
  const statusText =
    step.status === "completed"
      ? t("chat.steps.completed")
      : step.status === "running"
        ? t("chat.steps.running")
        : t("chat.steps.failed");
  return (
    <li className="text-[11px] text-stone-300">
      <button
        type="button"
        className="flex w-full items-center gap-1.5 rounded px-1 py-0.5 text-left hover:bg-white/5"
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
      >
        <StatusIcon status={step.status} />
        <span className="min-w-0 flex-1 truncate">{shortLabel(step)}</span>
        {open ? <ChevronDown size={12} aria-hidden="true" /> : <ChevronRight size={12} aria-hidden="true" />}
      </button>
      {open ? (
        <div className="ml-5 flex flex-col gap-0.5 pb-1 text-stone-400">
          <div>
            {t("chat.steps.source")}: <span className={TONE_CLASS[source.tone]}>{source.name}</span> ·{" "}
            {statusText}
          </div>
          {query !== "" ? (
            <div className="break-all">
              {t("chat.steps.query")}: <span className="font-mono text-stone-300">{query}</span>
            </div>
          ) : null}
          <div className="flex gap-2">
            {step.output_preview ? (
              <button
                type="button"
                className="text-sky-300 hover:underline"
                title={t("chat.steps.copyRawTitle")}
                onClick={() => {
                  void copyText(step.output_preview ?? "").then((ok) => setCopied(ok));
                }}
              >
                {copied ? t("chat.steps.copied") : t("chat.steps.copyRaw")}
              </button>
            ) : null}
            <StepPinButton step={step} />
          </div>
        </div>
      ) : null}
    </li>
  );
}

/** Chips, then the summary button that unfolds the step details once nothing runs. */
export const ToolStepSummary = memo(function ToolStepSummary({ steps }: { steps: readonly ToolStep[] }) {
  const show = useShow();
  const [open, setOpen] = useState(false);
  const running = steps.some((s) => s.status === "running");
  if (steps.length === 0) return null;
  const summary = stepsSummary(steps).map(show).join("");
  return (
    <div className="flex flex-col gap-1" data-testid="tool-steps">
      <StepChips steps={steps} />
      <button
        type="button"
        className="self-start text-[11px] text-stone-400 hover:text-stone-200 disabled:hover:text-stone-400"
        aria-expanded={running ? undefined : open}
        disabled={running}
        onClick={() => setOpen((o) => !o)}
      >
        {summary}
      </button>
      {open && !running ? (
        <ul className="flex flex-col" data-testid="tool-step-details">
          {steps.map((step, index) => (
            <StepDetail key={stepKey(step, index)} step={step} />
          ))}
        </ul>
      ) : null}
    </div>
  );
});
