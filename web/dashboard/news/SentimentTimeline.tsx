// The bar chart of the last days' average news sentiment above the news filters: reloaded when the
// watchlist changes and every five minutes while the page is visible; hidden when it cannot load.
import { useEffect, useState } from "react";
import { intlLocaleTag } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { type NewsApi, TIMELINE_DAYS, type TimelinePoint } from "./filters";
import { bandOfScore } from "./items";

export const TIMELINE_REFRESH_MS = 300_000;

const WIDTH = 100;
const HEIGHT = 32;
const MARGIN = 4;
const MIDDLE = HEIGHT / 2;
const MAX_BAR = MIDDLE - 2;

const COLORS = {
  empty: "rgba(148, 163, 184, 0.18)",
  bullish: "#22c55e",
  bearish: "#ef4444",
  neutral: "rgba(148, 163, 184, 0.55)",
};

export interface Bar {
  x: number;
  y: number;
  width: number;
  height: number;
  color: string;
}

/** Each day's bar: up from the middle when bullish, down when bearish, centred when neutral. */
export function timelineBars(points: readonly TimelinePoint[]): Bar[] {
  const slot = (WIDTH - 2 * MARGIN) / Math.max(1, points.length);
  const width = Math.max(1, slot - 3);
  return points.map((point, i) => {
    const x = MARGIN + i * slot + (slot - width) / 2;
    if (point.count === 0) return { x, y: MIDDLE - 0.5, width, height: 1, color: COLORS.empty };
    const height = Math.max(2, Math.min(1, Math.abs(point.avgSentiment)) * MAX_BAR);
    const band = bandOfScore(point.avgSentiment);
    const y = band === "bullish" ? MIDDLE - height : band === "bearish" ? MIDDLE : MIDDLE - height / 2;
    return { x, y, width, height, color: COLORS[band] };
  });
}

const isHidden = () => document.visibilityState === "hidden";

export function SentimentTimeline({ api, symbolsText }: { api: NewsApi; symbolsText: string }) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const [points, setPoints] = useState<TimelinePoint[] | null>(null);
  const [loading, setLoading] = useState(true);
  const [hovered, setHovered] = useState<number | null>(null);

  useEffect(() => {
    let live = true;
    let generation = 0;
    const symbols = symbolsText === "" ? [] : symbolsText.split(",");
    const load = () => {
      const mine = ++generation;
      api.fetchSentimentTimeline(symbols, TIMELINE_DAYS).then(
        (answer) => {
          if (!live || mine !== generation) return;
          setPoints(answer);
          setLoading(false);
        },
        () => {
          if (!live || mine !== generation) return;
          setPoints(null);
          setLoading(false);
        },
      );
    };
    setLoading(true);
    load();
    const timer = setInterval(() => {
      if (!isHidden()) load();
    }, TIMELINE_REFRESH_MS);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, [api, symbolsText]);

  if (loading && points === null) {
    return (
      <div
        className="flex items-center justify-between px-2 py-1 text-[10px] text-zinc-500"
        data-testid="news-timeline"
      >
        <span>{t("dashboard.news.timelineTitle", { days: TIMELINE_DAYS })}</span>
        <span>{t("dashboard.news.timelineLoading")}</span>
      </div>
    );
  }
  if (points === null || points.length === 0) return null;

  const bars = timelineBars(points);
  const total = points.reduce((sum, point) => sum + point.count, 0);
  const items = (count: number) =>
    t(count === 1 ? "dashboard.news.itemsOne" : "dashboard.news.itemsMany", { count });
  const dayText = (date: string) =>
    new Intl.DateTimeFormat(intlLocaleTag(locale), {
      weekday: "short",
      day: "numeric",
      timeZone: "UTC",
    }).format(new Date(`${date}T00:00:00Z`));
  const avgClass = (avg: number) =>
    avg > 0.3 ? "text-emerald-400" : avg < -0.3 ? "text-red-400" : "text-zinc-400";
  const point = hovered === null ? undefined : points[hovered];

  return (
    <div className="px-2 py-1" data-testid="news-timeline">
      <div className="flex items-center justify-between text-[10px] text-zinc-500">
        <span>{t("dashboard.news.timelineTitle", { days: points.length })}</span>
        <span data-testid="news-timeline-detail">
          {point ? (
            <>
              {dayText(point.date)} · {items(point.count)}
              {point.count > 0 ? (
                <>
                  {" · "}
                  <span className={avgClass(point.avgSentiment)}>
                    {t("dashboard.news.avg", { value: point.avgSentiment.toFixed(2) })}
                  </span>
                </>
              ) : null}
            </>
          ) : (
            t("dashboard.news.hoverHint")
          )}
        </span>
      </div>
      <svg
        viewBox={`0 0 ${WIDTH} ${HEIGHT}`}
        preserveAspectRatio="none"
        className="h-8 w-full"
        role="img"
        aria-label={t("dashboard.news.timelineLabel", { days: points.length, total })}
        onMouseLeave={() => setHovered(null)}
      >
        <line
          x1={MARGIN}
          x2={WIDTH - MARGIN}
          y1={MIDDLE}
          y2={MIDDLE}
          stroke="rgba(148, 163, 184, 0.25)"
          strokeWidth={0.3}
        />
        {bars.map((bar, i) => {
          const day = points[i];
          if (!day) return null;
          return (
            // biome-ignore lint/a11y/noStaticElementInteractions: the hover only shows the detail the tooltip also carries
            <rect
              key={day.date || i}
              data-testid="news-timeline-bar"
              x={bar.x}
              y={bar.y}
              width={bar.width}
              height={bar.height}
              fill={bar.color}
              opacity={hovered === null || hovered === i ? 1 : 0.55}
              onMouseEnter={() => setHovered(i)}
            >
              <title>{`${day.date} · ${items(day.count)}${day.count > 0 ? ` · ${t("dashboard.news.avg", { value: day.avgSentiment.toFixed(2) })}` : ""}`}</title>
            </rect>
          );
        })}
      </svg>
    </div>
  );
}
