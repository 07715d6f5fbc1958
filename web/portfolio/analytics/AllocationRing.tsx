// The allocation ring: slices as a conic gradient, a hole masked at 55 % of the radius.
import { type AllocationSlice, ringGradient } from "./allocation";

export function AllocationRing({ slices, size }: { slices: readonly AllocationSlice[]; size: number }) {
  const hole = "radial-gradient(circle, transparent 55%, #000 55.5%)";
  return (
    <div
      data-testid="allocation-ring"
      aria-hidden="true"
      className="shrink-0 rounded-full"
      style={{
        width: size,
        height: size,
        background: ringGradient(slices),
        WebkitMaskImage: hole,
        maskImage: hole,
      }}
    />
  );
}
