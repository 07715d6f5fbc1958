// The track record's equity curve as SVG paths: the portfolio and its benchmark indexed to 100 on
// one scale (the benchmark broken where it has no value), in a 600 × 96 box.

export const CURVE_WIDTH = 600;
export const CURVE_HEIGHT = 96;
const PLOT_HEIGHT = 88;
const PAD = 4;

export const RISING_COLOR = "#34d399";
export const FALLING_COLOR = "#fb7185";

export interface CurvePoint {
  cumulativeReturnPct: number;
  benchmarkReturnPct?: number | null;
}

export interface EquityPaths {
  line: string;
  /** The line closed along the bottom, for the fill under it. */
  area: string;
  /** One "M … L …" piece per run of benchmark values. */
  benchmark: string[];
  color: string;
}

const finite = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);
const coordinate = (value: number) => value.toFixed(1);

/** The curve's paths, or null when it has fewer than two points. */
export function equityPaths(curve: readonly CurvePoint[] | null | undefined): EquityPaths | null {
  const points = Array.isArray(curve) ? curve.filter((p) => p && finite(p.cumulativeReturnPct)) : [];
  if (points.length < 2) return null;
  const values = points.map((p) => 100 * (1 + p.cumulativeReturnPct));
  const bench = points.map((p) => (finite(p.benchmarkReturnPct) ? 100 * (1 + p.benchmarkReturnPct) : null));
  const all = [...values, ...bench.filter((v): v is number => v !== null)];
  const lo = Math.min(...all);
  const range = Math.max(...all) - lo || 1;
  const last = points.length - 1;
  const at = (i: number, v: number) =>
    `${coordinate((i / last) * CURVE_WIDTH)},${coordinate(CURVE_HEIGHT - ((v - lo) / range) * PLOT_HEIGHT - PAD)}`;

  const line = values.map((v, i) => `${i === 0 ? "M" : "L"}${at(i, v)}`).join(" ");
  const area = `${line} L${coordinate(CURVE_WIDTH)},${coordinate(CURVE_HEIGHT)} L${coordinate(0)},${coordinate(CURVE_HEIGHT)} Z`;
  const benchmark: string[] = [];
  let piece: string[] = [];
  bench.forEach((v, i) => {
    if (v === null) {
      if (piece.length > 0) benchmark.push(piece.join(" "));
      piece = [];
      return;
    }
    piece.push(`${piece.length === 0 ? "M" : "L"}${at(i, v)}`);
  });
  if (piece.length > 0) benchmark.push(piece.join(" "));
  return { line, area, benchmark, color: values[last]! >= values[0]! ? RISING_COLOR : FALLING_COLOR };
}
