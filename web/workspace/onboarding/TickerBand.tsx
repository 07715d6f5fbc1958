// One endless band of quotes: the items twice in a row, scrolled by half its width per loop.
import { useLocalized } from "../../foundation/i18n";
import { type BandItem, formatBandChange, formatBandPrice } from "./series";

export const EXAMPLE_BADGE = { en: "Example", es: "Ejemplo", de: "Beispiel", fr: "Exemple" } as const;

export function TickerBand({
  items,
  seconds,
  direction,
  example,
  reducedMotion,
  className = "",
  testId,
}: {
  items: readonly BandItem[];
  seconds: number;
  direction: "left" | "right";
  example: boolean;
  reducedMotion: boolean;
  className?: string;
  testId?: string;
}) {
  const { L } = useLocalized();
  const loop = [...items, ...items];
  return (
    <div className={`relative overflow-hidden whitespace-nowrap ${className}`} data-testid={testId}>
      {example ? (
        <span className="absolute right-1 top-0 z-10 rounded bg-stone-800/90 px-1 text-[9px] uppercase tracking-wide text-stone-400">
          {L(EXAMPLE_BADGE)}
        </span>
      ) : null}
      <div
        className={`inline-flex gap-6 ${reducedMotion ? "" : direction === "left" ? "zuvo-band-left" : "zuvo-band-right"}`}
        style={reducedMotion ? undefined : { animationDuration: `${seconds}s` }}
        data-moving={reducedMotion ? "false" : "true"}
      >
        {loop.map((item, i) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: the same symbol appears twice in the loop.
          <span key={i} className="inline-flex items-baseline gap-1.5 font-mono text-xs">
            <span className="text-stone-300">{item.symbol}</span>
            <span className="text-stone-100">{formatBandPrice(item.price, item.kind)}</span>
            <span
              className={
                item.change === null ? "text-stone-500" : item.up ? "text-emerald-400" : "text-rose-400"
              }
            >
              {formatBandChange(item.change)}
            </span>
          </span>
        ))}
      </div>
    </div>
  );
}
