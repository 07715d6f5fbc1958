// Keeps a chart as large as its container, in whole pixels and never below one.
import type { IChartApi } from "lightweight-charts";

/** The part of a chart the resize uses. */
export type ResizableChart = Pick<IChartApi, "resize">;

export function resizeChartToContainer(chart: ResizableChart, container: HTMLElement): void {
  const width = Math.max(1, Math.floor(container.clientWidth));
  const height = Math.max(1, Math.floor(container.clientHeight));
  chart.resize(width, height);
}
