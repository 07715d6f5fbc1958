// The summary's mood, found by keywords, and the VIX level bands of its indicator block.

export type Mood = "bullish" | "bearish" | "mixed" | "neutral";

const MOOD_KEYWORDS: readonly (readonly [Mood, readonly string[]])[] = [
  ["bullish", ["bullish", "rally", "surge", "strong gains", "breakout"]],
  ["bearish", ["bearish", "sell-off", "selloff", "decline", "crash", "plunge"]],
  ["mixed", ["mixed", "cautious", "uncertain", "volatile", "choppy"]],
  ["neutral", ["neutral", "flat", "sideways", "range-bound"]],
];

/** The first group, in its order, with a keyword in the text; none when no group has one. */
export function moodOf(text: string): Mood | null {
  const lower = text.toLowerCase();
  for (const [mood, keywords] of MOOD_KEYWORDS)
    if (keywords.some((word) => lower.includes(word))) return mood;
  return null;
}

export type VixBand = "low" | "normal" | "elevated" | "fear";

export function vixBand(level: number): VixBand {
  if (level < 15) return "low";
  if (level < 20) return "normal";
  if (level < 30) return "elevated";
  return "fear";
}
