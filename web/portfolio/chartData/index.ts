// The chart-data helpers shared by the portfolio views: date series, outlier filter, chart resize,
// loading placeholders and the empty-state wallet.
export { type ResizableChart, resizeChartToContainer } from "./resize";
export { ChartSkeleton, type ChartSkeletonProps, type SkeletonVariant } from "./Skeleton";
export {
  type DatePoint,
  filterIndexedOutliers,
  INDEXED_BAND,
  normalizeDateSeries,
  SPIKE_SHARE,
} from "./series";
export { WalletIcon } from "./WalletIcon";
