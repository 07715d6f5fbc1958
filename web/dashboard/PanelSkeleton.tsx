// The placeholder tiles of a self-refreshing panel before its first answer.
export function PanelSkeleton() {
  return (
    <div className="grid grid-cols-4 gap-2 p-2" aria-busy="true">
      {[0, 1, 2, 3, 4, 5, 6, 7].map((i) => (
        <div key={i} className="h-14 animate-pulse rounded bg-zinc-900" />
      ))}
    </div>
  );
}
