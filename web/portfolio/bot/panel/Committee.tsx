// The investment committee's verdict and opinions, drawn the same way in the trade detail and on
// the public track-record page. Every text is rendered as text.
import { type TranslateFn, type TranslationKey, useT } from "../../../foundation/i18n";
import type { Committee, CommitteeOpinion } from "../types";

const EXPERT_KEYS: Readonly<Record<string, TranslationKey>> = {
  fundamentals: "botPortfolio.committee.fundamentals",
  technical: "botPortfolio.committee.technical",
  macro: "botPortfolio.committee.macro",
  sentiment: "botPortfolio.committee.sentiment",
  risk_manager: "botPortfolio.committee.riskManager",
};

export function expertName(t: TranslateFn, expert: string | undefined): string {
  if (!expert) return "";
  const key = EXPERT_KEYS[expert];
  return key ? t(key) : expert;
}

export type VerdictTone = "proceed" | "reduced" | "refused";

export function verdictTone(verdict: string | null | undefined): VerdictTone {
  if (verdict === "PROCEED") return "proceed";
  if (verdict === "PROCEED_REDUCED") return "reduced";
  return "refused";
}

/** The verdict as shown: "PROCEED", the half-size text, or (when `vetoOtherwise`) "VETO" for anything else. */
export function verdictLabel(
  t: TranslateFn,
  verdict: string | null | undefined,
  vetoOtherwise = false,
): string {
  const tone = verdictTone(verdict);
  if (tone === "proceed") return "PROCEED";
  if (tone === "reduced") return t("botPortfolio.committee.halfSize");
  return vetoOtherwise || !verdict ? t("trackRecord.veto") : verdict;
}

export const VERDICT_CLASSES: Readonly<Record<VerdictTone, string>> = {
  proceed: "bg-emerald-500/15 text-emerald-400",
  reduced: "bg-amber-500/15 text-amber-400",
  refused: "bg-rose-500/15 text-rose-400",
};

const STANCE_CLASSES: Readonly<Record<string, string>> = {
  APPROVE: "text-emerald-400",
  APPROVE_REDUCED: "text-amber-400",
  REJECT: "text-rose-400",
};

function Opinion({ opinion }: { opinion: CommitteeOpinion }) {
  const t = useT();
  const score = typeof opinion.score === "number" && Number.isFinite(opinion.score) ? opinion.score : null;
  return (
    <li data-testid="committee-opinion" className="rounded border border-zinc-800 bg-zinc-900/60 p-2 text-xs">
      <div className="flex flex-wrap items-baseline gap-1.5">
        <span className="font-semibold text-zinc-200">{expertName(t, opinion.expert)}</span>
        {opinion.stance ? (
          <span className={`font-mono text-[10px] ${STANCE_CLASSES[opinion.stance] ?? "text-zinc-500"}`}>
            {opinion.stance}
          </span>
        ) : null}
        {score !== null ? <span className="font-mono text-[10px] text-zinc-400">{score}/10</span> : null}
        {opinion.headline ? <span className="text-zinc-300">— {opinion.headline}</span> : null}
      </div>
      {opinion.benefitCase ? <p className="mt-1 text-emerald-300/90">+ {opinion.benefitCase}</p> : null}
      {opinion.riskCase ? <p className="mt-0.5 text-rose-300/90">− {opinion.riskCase}</p> : null}
    </li>
  );
}

export function CommitteeBox({ committee, showVerdict }: { committee: Committee; showVerdict: boolean }) {
  const t = useT();
  const opinions = Array.isArray(committee.opinions) ? committee.opinions : [];
  const avg =
    typeof committee.avgScore === "number" && Number.isFinite(committee.avgScore) ? committee.avgScore : null;
  return (
    <section data-testid="committee" className="rounded border border-zinc-800 bg-zinc-950/60 p-2">
      <header className="mb-1.5 flex flex-wrap items-center gap-1.5 text-xs">
        <h4 className="font-semibold text-zinc-200">{t("botPortfolio.committee.title")}</h4>
        {showVerdict ? (
          <span
            className={`rounded px-1.5 py-0.5 font-mono text-[10px] ${VERDICT_CLASSES[verdictTone(committee.verdict)]}`}
          >
            {verdictLabel(t, committee.verdict)}
          </span>
        ) : null}
        {committee.advisory ? (
          <span className="rounded bg-zinc-800 px-1.5 py-0.5 text-[10px] text-zinc-400">
            {t("botPortfolio.committee.advisory")}
          </span>
        ) : null}
        {avg !== null ? (
          <span className="text-[10px] text-zinc-400">
            {t("botPortfolio.committee.avgScore", { score: avg.toFixed(1) })}
          </span>
        ) : null}
      </header>
      <ul className="flex flex-col gap-1.5">
        {opinions.map((opinion, index) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: opinions have no id and never reorder.
          <Opinion key={index} opinion={opinion} />
        ))}
      </ul>
    </section>
  );
}
