// The word for a fear-and-greed reading, shared by the dashboard and the asset view's market strip.
export type SentimentWord = "extremeFear" | "fear" | "neutral" | "greed" | "extremeGreed";

export function sentimentWord(index: number): SentimentWord {
  if (index <= 25) return "extremeFear";
  if (index <= 45) return "fear";
  if (index <= 55) return "neutral";
  if (index <= 75) return "greed";
  return "extremeGreed";
}
