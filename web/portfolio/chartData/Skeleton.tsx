// Pulsing placeholders for views whose data are still loading.

export type SkeletonVariant = "card" | "list" | "portfolio";

export interface ChartSkeletonProps {
  variant?: SkeletonVariant;
  /** Rows of the list placeholder. */
  rows?: number;
  className?: string;
}

const block = "animate-pulse rounded bg-zinc-800/70";

export function ChartSkeleton({ variant = "portfolio", rows = 5, className = "" }: ChartSkeletonProps) {
  return (
    <div
      aria-busy="true"
      data-testid={`skeleton-${variant}`}
      className={`flex w-full flex-col gap-3 p-4 ${className}`}
    >
      {variant === "card" && (
        <>
          <div className={`${block} h-4 w-32`} />
          <div className={`${block} h-32 w-full`} />
        </>
      )}
      {variant === "list" && (
        <>
          <div className={`${block} h-4 w-40`} />
          {Array.from({ length: Math.max(0, rows) }, (_, index) => (
            // biome-ignore lint/suspicious/noArrayIndexKey: placeholder rows have no identity.
            <div key={index} className={`${block} h-6 w-full`} />
          ))}
        </>
      )}
      {variant === "portfolio" && (
        <>
          <div className={`${block} h-8 w-56`} />
          <div className={`${block} h-44 w-full`} />
          <div className="grid grid-cols-4 gap-3">
            {[0, 1, 2, 3].map((index) => (
              <div key={index} className={`${block} h-16`} />
            ))}
          </div>
          <div className={`${block} h-3 w-3/4`} />
          <div className={`${block} h-3 w-2/3`} />
          <div className={`${block} h-3 w-1/2`} />
        </>
      )}
    </div>
  );
}
