// Charts and result tables of the chat's answers, and the price chart the dashboard's pins reuse.
export { ChartBudgetContext, ChartMountBudget } from "./budget";
export { ChartBlock, type ChartBlockProps } from "./ChartBlock";
export { InlineChart, type InlineChartProps } from "./InlineChart";
export { type ChartPins, type PinDraft, useChartPinsStore } from "./pins";
export { type ChartFactory, ChartFactoryContext, type ChartSurface } from "./surface";
export {
  CHART_RANGES,
  type ChartRange,
  type IndicatorSeries,
  MAX_CHARTS_PER_ANSWER,
  MAX_MOUNTED_CHARTS,
  type RawBar,
  type RawPoint,
} from "./transforms";
