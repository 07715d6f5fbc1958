// The screener: a ranked list of one exchange's stocks with saved recipes and query files.
export { Screener, type ScreenerProps } from "./Screener";
