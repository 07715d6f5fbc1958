// The asset's news: each headline a link opened outside the app, when its address is a web
// address; the sentiment of its first insight, its source and how long ago it came.
import { formatTimeAgo } from "../../foundation/format";
import { getLocale, useT } from "../../foundation/i18n";
import { httpUrl } from "../../shell/opener";
import { listOf, recordOf, text } from "./rules";
import { Badge, OutLink, SectionCard } from "./ui";

const SENTIMENTS = ["positive", "negative", "neutral"] as const;

export function NewsSection({ news, loading }: { news: readonly unknown[]; loading: boolean }) {
  const t = useT();
  if (news.length === 0) {
    return loading ? <p className="text-[11px] text-stone-500">{t("asset.news.loading")}</p> : null;
  }
  return (
    <SectionCard testId="news-section" title={t("asset.news.title")}>
      <ul className="flex flex-col divide-y divide-stone-800">
        {news.map((value, index) => {
          const item = recordOf(value);
          const url = httpUrl(item.url);
          const headline = text(item.title) ?? text(item.headline) ?? "";
          const raw = recordOf(listOf(item.insights)[0]).sentiment;
          const sentiment = SENTIMENTS.find((s) => s === raw);
          const body = (
            <>
              <span className="line-clamp-2 text-stone-200">{headline}</span>
              <span className="mt-0.5 flex items-center gap-2 text-[10px] text-stone-500">
                {sentiment && (
                  <Badge
                    tone={sentiment === "positive" ? "green" : sentiment === "negative" ? "red" : "grey"}
                  >
                    {t(`asset.news.sentiment.${sentiment}`)}
                  </Badge>
                )}
                <span>{text(item.source) ?? t("asset.news.source")}</span>
                {item.created_at !== undefined && (
                  <span>{formatTimeAgo(item.created_at as string | number, getLocale())}</span>
                )}
              </span>
            </>
          );
          const key = `${index}-${headline}`;
          return (
            <li key={key} data-testid="news-item" className="py-1.5">
              <OutLink url={url} className="flex flex-col hover:bg-stone-900">
                {body}
              </OutLink>
            </li>
          );
        })}
      </ul>
    </SectionCard>
  );
}
