// The research tab: AI-written market articles by category, and a reader for one article. While a
// load has failed, the tab tries again when the page or its dock tab comes back into view.
import type { IDockviewPanelProps } from "dockview-react";
import { ArrowLeft, BookOpen, RefreshCw } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { formatDateTimeFull, formatTimeAgo } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace";
import { LoadedBody, useKeyedLoad } from "../flow/useKeyedLoad";
import { categoryLabel, type ResearchArticle, researchApi } from "./api";
import { ArticleMarkdown, HidingImage } from "./Markdown";

export const RESEARCH_LIMIT = 40;
const ALL = "all";

function TickerChips({ tickers }: { tickers: readonly string[] }) {
  return (
    <div className="flex flex-wrap gap-1">
      {tickers.map((symbol) => (
        <button
          key={symbol}
          type="button"
          data-testid="ticker-chip"
          className="rounded bg-zinc-800 px-1 font-mono text-[10px] text-zinc-200 hover:bg-zinc-700"
          onClick={(event) => {
            event.stopPropagation();
            useLayoutStore.getState().openAssetTab({ symbol, name: symbol, type: "STOCK" });
          }}
        >
          {symbol}
        </button>
      ))}
    </div>
  );
}

function Card({ article, onOpen }: { article: ResearchArticle; onOpen: () => void }) {
  const locale = useLocaleStore((s) => s.locale);
  return (
    // biome-ignore lint/a11y/useSemanticElements: the card holds the ticker buttons, which a button cannot.
    <div
      role="button"
      tabIndex={0}
      data-testid="research-card"
      className="flex cursor-pointer flex-col gap-1 rounded border border-zinc-800 bg-zinc-900/60 p-2 hover:border-zinc-600"
      onClick={onOpen}
      onKeyDown={(event) => {
        if (event.target === event.currentTarget && (event.key === "Enter" || event.key === " ")) {
          event.preventDefault();
          onOpen();
        }
      }}
    >
      {article.imageUrl ? (
        <HidingImage src={article.imageUrl} className="h-24 w-full rounded object-cover" />
      ) : null}
      <div className="flex items-center gap-2 text-[10px]">
        {article.category ? (
          <span className="rounded bg-sky-500/15 px-1 text-sky-300">{categoryLabel(article.category)}</span>
        ) : null}
        <span className="text-zinc-500">{formatTimeAgo(article.createdAt, locale)}</span>
      </div>
      <h3 className="line-clamp-2 font-semibold text-zinc-100">{article.title}</h3>
      <p className="line-clamp-2 text-zinc-400">{article.description}</p>
      <TickerChips tickers={article.tickers} />
    </div>
  );
}

function Reader({ id, onBack }: { id: string; onBack: () => void }) {
  const t = useT();
  const load = useKeyedLoad(id, () => researchApi.fetchResearchArticle(id));
  return (
    <div className="flex h-full flex-col">
      <div className="border-b border-zinc-800 px-2 py-1">
        <button
          type="button"
          className="inline-flex items-center gap-1 text-zinc-300 hover:text-zinc-50"
          onClick={onBack}
        >
          <ArrowLeft size={12} aria-hidden="true" />
          {t("dashboard.researchTab.title")}
        </button>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto p-3" data-testid="research-reader">
        <LoadedBody load={load}>
          {(article) => (
            <article className="space-y-2">
              <div className="flex gap-2 text-[10px] text-zinc-500">
                {article.category ? (
                  <span className="text-sky-300">{categoryLabel(article.category)}</span>
                ) : null}
                <span>{formatDateTimeFull(article.publishedAt || article.createdAt)}</span>
              </div>
              <h2 className="text-base font-semibold text-zinc-50">{article.title}</h2>
              {article.imageUrl ? (
                <HidingImage src={article.imageUrl} className="max-h-64 w-full rounded object-cover" />
              ) : null}
              <ArticleMarkdown text={article.content || article.description} />
              {article.tickers.length > 0 ? (
                <div className="space-y-1">
                  <div className="text-[10px] text-zinc-500">{t("dashboard.researchTab.mentioned")}</div>
                  <TickerChips tickers={article.tickers} />
                </div>
              ) : null}
              <p className="text-[10px] text-zinc-600">{t("dashboard.researchTab.generatedBy")}</p>
            </article>
          )}
        </LoadedBody>
      </div>
    </div>
  );
}

export function ResearchPanel({ api }: Partial<Pick<IDockviewPanelProps, "api">>) {
  const t = useT();
  const [categories, setCategories] = useState<{ list: string[]; failed: boolean }>({
    list: [],
    failed: false,
  });
  const [category, setCategory] = useState(ALL);
  const [openId, setOpenId] = useState<string | null>(null);
  // Keyed by the category, so a switch clears the previous category's articles.
  const list = useKeyedLoad(category, () =>
    category === ALL
      ? researchApi.fetchLatestResearch(RESEARCH_LIMIT)
      : researchApi.fetchResearchByCategory(category, RESEARCH_LIMIT),
  );

  const loadCategories = useCallback(() => {
    researchApi.fetchResearchCategories().then(
      (found) => setCategories({ list: found, failed: false }),
      () => setCategories((previous) => ({ ...previous, failed: true })),
    );
  }, []);
  useEffect(() => loadCategories(), [loadCategories]);

  const failed = categories.failed || (list.error !== null && !list.loading);
  const { retry } = list;
  const refresh = useCallback(() => {
    if (categories.failed) loadCategories();
    retry();
  }, [categories.failed, loadCategories, retry]);
  const refreshRef = useRef(refresh);
  refreshRef.current = refresh;
  const failedRef = useRef(failed);
  failedRef.current = failed;

  useEffect(() => {
    const again = () => {
      if (failedRef.current) refreshRef.current();
    };
    const onVisibility = () => {
      if (document.visibilityState === "visible") again();
    };
    document.addEventListener("visibilitychange", onVisibility);
    const active = api?.onDidActiveChange((event) => {
      if (event.isActive) again();
    });
    return () => {
      document.removeEventListener("visibilitychange", onVisibility);
      active?.dispose();
    };
  }, [api]);

  if (openId !== null) return <Reader id={openId} onBack={() => setOpenId(null)} />;
  return (
    <div className="flex h-full flex-col text-xs text-zinc-200" data-testid="research-panel">
      <div className="flex items-center gap-2 border-b border-zinc-800 px-2 py-1.5">
        <BookOpen size={14} aria-hidden="true" className="text-sky-300" />
        <h2 className="font-semibold">{t("dashboard.researchTab.title")}</h2>
        <button
          type="button"
          aria-label={t("dashboard.researchTab.refresh")}
          title={t("dashboard.researchTab.refresh")}
          className="ml-auto rounded p-1 text-zinc-400 hover:bg-zinc-800"
          onClick={refresh}
        >
          <RefreshCw size={12} aria-hidden="true" className={list.loading ? "animate-spin" : ""} />
        </button>
      </div>
      <div className="flex flex-wrap gap-1 border-b border-zinc-800 px-2 py-1">
        {[ALL, ...categories.list].map((value) => (
          <button
            key={value}
            type="button"
            aria-pressed={category === value}
            className={`rounded px-1.5 py-0.5 ${category === value ? "bg-zinc-700" : "text-zinc-400 hover:bg-zinc-800"}`}
            onClick={() => setCategory(value)}
          >
            {value === ALL ? t("dashboard.researchTab.all") : categoryLabel(value)}
          </button>
        ))}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto p-2">
        <LoadedBody
          load={list}
          onRetry={refresh}
          skeleton={
            <div className="grid grid-cols-[repeat(auto-fill,minmax(220px,1fr))] gap-2" aria-busy="true">
              {[0, 1, 2, 3, 4].map((i) => (
                <div key={i} className="h-40 animate-pulse rounded bg-zinc-900" />
              ))}
            </div>
          }
        >
          {(articles) =>
            articles.length === 0 ? (
              <div className="p-6 text-center">
                <p className="text-zinc-300">{t("dashboard.researchTab.emptyTitle")}</p>
                <p className="text-zinc-500">{t("dashboard.researchTab.emptyText")}</p>
              </div>
            ) : (
              <div className="grid grid-cols-[repeat(auto-fill,minmax(220px,1fr))] gap-2">
                {articles.map((article) => (
                  <Card key={article.id} article={article} onOpen={() => setOpenId(article.id)} />
                ))}
              </div>
            )
          }
        </LoadedBody>
      </div>
    </div>
  );
}

export default ResearchPanel;
