/** What every formatter shows for a missing, non-finite or invalid value. */
export const MISSING_VALUE_TEXT = "--";

/** Currencies shown without fraction digits. */
export const ZERO_DECIMAL_CURRENCIES: ReadonlySet<string> = new Set([
  "JPY",
  "KRW",
  "CLP",
  "VND",
  "ISK",
  "HUF",
  "PYG",
  "RWF",
  "UGX",
  "VUV",
  "XAF",
  "XOF",
  "XPF",
  "BIF",
  "DJF",
  "GNF",
  "KMF",
  "MGA",
]);

export const CHART_COLORS = {
  bg: "#111113",
  surface: "#19191d",
  borderSubtle: "#1e1e23",
  fgMuted: "#a1a1aa",
  fgDim: "#52525b",
  gold: "#d4a847",
  // The accent is gold throughout; the name stays for the charts that ask for it.
  purple: "#d4a847",
  green: "#22c55e",
  red: "#ef4444",
  orange: "#f59e0b",
  neutral: "#94a3b8",
  cyan: "#38bdf8",
  violet: "#818cf8",
} as const;

const GRID_LINE = "rgba(30, 30, 35, 0.5)";
const CROSSHAIR_LINE = { color: CHART_COLORS.gold, width: 1, style: 2 } as const;

/** Options given to every chart instance. */
export const CHART_THEME = {
  layout: {
    background: { type: "solid", color: CHART_COLORS.bg },
    textColor: CHART_COLORS.fgMuted,
    fontSize: 11,
  },
  grid: {
    vertLines: { color: GRID_LINE },
    horzLines: { color: GRID_LINE },
  },
  crosshair: {
    vertLine: CROSSHAIR_LINE,
    horzLine: CROSSHAIR_LINE,
  },
  timeScale: { borderColor: CHART_COLORS.surface, timeVisible: true },
  rightPriceScale: { borderColor: CHART_COLORS.surface },
} as const;
