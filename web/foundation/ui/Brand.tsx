export type BrandLogoSize = "sm" | "md" | "lg";

const MARK_PX: Record<BrandLogoSize, number> = { sm: 20, md: 24, lg: 32 };
const TEXT_CLASS: Record<BrandLogoSize, string> = { sm: "text-base", md: "text-xl", lg: "text-2xl" };

/** The product's square mark. */
export function BrandMark({ size = 24 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 120 120" aria-hidden="true" focusable="false">
      <rect x={5} y={5} width={110} height={110} rx={18} fill="#19191d" stroke="#d4a847" strokeWidth={5} />
      <text
        x={60}
        y={60}
        textAnchor="middle"
        dominantBaseline="central"
        fontFamily="Fraunces, serif"
        fontStyle="italic"
        fontWeight="bold"
        fontSize={72}
        fill="#fafaf9"
      >
        Z
      </text>
    </svg>
  );
}

/** The mark followed by the word mark. */
export function BrandLogo({ size = "md" }: { size?: BrandLogoSize }) {
  return (
    <span className="inline-flex items-center gap-2">
      <BrandMark size={MARK_PX[size]} />
      <span className={`${TEXT_CLASS[size]} tracking-tight text-[#fafaf9]`}>
        <span className="font-extrabold">ZUVO</span>
        <span className="font-light text-zinc-400"> TERMINAL</span>
      </span>
    </span>
  );
}
