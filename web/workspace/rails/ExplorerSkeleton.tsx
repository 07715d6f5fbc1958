// What the explorer column shows while its code loads: a header bar and rows of pulsing bars.
import { useT } from "../../foundation/i18n";

const ROWS = [72, 56, 80, 64, 48, 76, 60, 52].map((width, row) => ({ width, row }));

export function ExplorerSkeleton() {
  const t = useT();
  return (
    <output aria-label={t("browser.loading")} className="flex h-full flex-col gap-3 p-3">
      <div className="h-6 w-2/3 animate-pulse rounded bg-stone-800" />
      {ROWS.map(({ width, row }) => (
        <div key={row} className="h-3 animate-pulse rounded bg-stone-800/70" style={{ width: `${width}%` }} />
      ))}
    </output>
  );
}
