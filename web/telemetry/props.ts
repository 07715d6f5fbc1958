// Property records of the usage events that several panels send alike.

export type HoldingsCountBucket = "0" | "1-3" | "4-10" | "10+";

export function holdingsCountBucket(count: number): HoldingsCountBucket {
  if (count <= 0) return "0";
  if (count <= 3) return "1-3";
  if (count <= 10) return "4-10";
  return "10+";
}

export function portfolioSummaryProps(input: { manualHoldingsCount: number; brokerConnected: boolean }) {
  return {
    hasManualHoldings: input.manualHoldingsCount > 0,
    brokerConnected: input.brokerConnected,
    holdingsCountBucket: holdingsCountBucket(input.manualHoldingsCount),
  };
}

export function secFilingOpenedProps(input: { form: string }) {
  return { surface: "sec", action: "filing_opened", form: input.form } as const;
}

export type WidgetInteraction = "added" | "removed";

export function widgetInteractionProps(widgetType: string, action: WidgetInteraction) {
  return { widgetType, action };
}
