// The charts of one answer under its text: up to three, each in a card of its kind, each kept
// apart so that one that fails to draw leaves the others and the answer standing.
import { memo, useMemo } from "react";
import { ErrorBoundary } from "../../foundation/errors";
import { useT } from "../../foundation/i18n";
import type { ChartPayload } from "../types";
import { AssetComparisonTable, ComparisonChart, CorrelationMatrix, PriceChartCard } from "./cards";
import {
  type CorrelationModel,
  chartsOf,
  correlationOf,
  type PriceChartModel,
  priceChartOf,
  type TableModel,
  tableOf,
} from "./transforms";

function ChartFailed() {
  const t = useT();
  return (
    <div
      role="alert"
      className="rounded border border-stone-800 p-2 text-[11px] text-stone-400"
      data-testid="chart-failed"
    >
      {t("chatCharts.failed")}
    </div>
  );
}

type Card =
  | { kind: "matrix"; model: CorrelationModel }
  | { kind: "table"; model: TableModel }
  | { kind: "comparison" }
  | { kind: "price"; model: PriceChartModel }
  | null;

function cardOf(chart: Record<string, unknown>): Card {
  switch (chart.type) {
    case "correlation_matrix": {
      const model = correlationOf(chart);
      return model ? { kind: "matrix", model } : null;
    }
    case "asset_comparison": {
      const model = tableOf(chart);
      return model ? { kind: "table", model } : null;
    }
    case "comparison":
      return { kind: "comparison" };
    default: {
      const model = priceChartOf(chart);
      return model ? { kind: "price", model } : null;
    }
  }
}

function OneChart({
  chart,
  index,
  messageId,
}: {
  chart: Record<string, unknown>;
  index: number;
  messageId: string;
}) {
  const card = useMemo(() => cardOf(chart), [chart]);
  if (!card) return null;
  if (card.kind === "matrix") return <CorrelationMatrix model={card.model} />;
  if (card.kind === "table") return <AssetComparisonTable model={card.model} />;
  if (card.kind === "comparison") return <ComparisonChart chart={chart} />;
  return <PriceChartCard model={card.model} payload={chart} messageId={messageId} index={index} />;
}

export interface ChartBlockProps {
  chartData: ChartPayload;
  messageId: string;
}

/** Keeps its charts while the answer's text streams on: only a new payload or id draws again. */
export const ChartBlock = memo(function ChartBlock({ chartData, messageId }: ChartBlockProps) {
  return (
    <div className="flex flex-col gap-2" data-testid="chart-block">
      {chartsOf(chartData).map(({ chart, index }) => (
        <ErrorBoundary key={index} scope="chat-chart" fallback={<ChartFailed />}>
          <OneChart chart={chart} index={index} messageId={messageId} />
        </ErrorBoundary>
      ))}
    </div>
  );
});
