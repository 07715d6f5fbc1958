import { useT } from "../../foundation/i18n";
import type { TradeType } from "./api";

const CLASS: Record<TradeType, string> = {
  P: "text-emerald-400",
  S: "text-red-400",
  A: "text-zinc-300",
  D: "text-zinc-300",
  other: "text-zinc-500",
};

export function TypeBadge({ type }: { type: TradeType }) {
  const t = useT();
  return (
    <span className={`rounded bg-zinc-800 px-1 text-[10px] ${CLASS[type]}`}>
      {t(`dashboard.insider.type.${type}`)}
    </span>
  );
}
