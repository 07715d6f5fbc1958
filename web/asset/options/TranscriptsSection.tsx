// The earnings-call transcripts of a stock: the list with excerpts, and one full text opened at a
// time. Every service text is shown as text, never as markup.
import { useState } from "react";
import { useT } from "../../foundation/i18n";
import { isRecord, listOf, num, recordOf, text } from "../sections/rules";
import { SectionCard } from "../sections/ui";
import type { StockSectionReaders } from "./api";
import { useLoaded } from "./useLoaded";

interface Entry {
  year: number;
  quarter: number;
  date: string | null;
  excerpt: string | null;
}

export function TranscriptsSection({ symbol, readers }: { symbol: string; readers: StockSectionReaders }) {
  const t = useT();
  const { data: answer, phase } = useLoaded(true, symbol, () => readers.transcripts(symbol));
  const [open, setOpen] = useState<{ key: string; content: string | null } | null>(null);
  const failed = phase === "error";

  const body = recordOf(answer);
  const entries: Entry[] = listOf(body.transcripts)
    .filter(isRecord)
    .flatMap((e) => {
      const year = num(e.year);
      const quarter = num(e.quarter);
      return year === null || quarter === null
        ? []
        : [{ year, quarter, date: text(e.date), excerpt: text(e.excerpt) }];
    });
  const note = text(body.note);

  const toggle = (entry: Entry) => {
    const key = `${entry.year}-${entry.quarter}`;
    if (open?.key === key) return setOpen(null);
    setOpen({ key, content: null });
    readers.transcript(symbol, entry.year, entry.quarter).then(
      (full) => {
        const content = text(recordOf(listOf(recordOf(full).transcripts)[0]).content);
        setOpen((was) => (was?.key === key ? { key, content } : was));
      },
      () => setOpen((was) => (was?.key === key ? { key, content: null } : was)),
    );
  };

  return (
    <SectionCard testId="transcripts-section" title={t("asset.transcripts.title")}>
      {failed ? (
        <p className="text-stone-400">{t("asset.transcripts.error")}</p>
      ) : answer === null ? null : (
        <>
          {note && <p className="mb-1 text-[10px] text-stone-500">{note}</p>}
          {entries.length === 0 ? (
            <p className="text-stone-400">{t("asset.transcripts.empty")}</p>
          ) : (
            <ul className="flex flex-col divide-y divide-stone-800">
              {entries.map((entry) => {
                const key = `${entry.year}-${entry.quarter}`;
                const isOpen = open?.key === key;
                return (
                  <li key={key} data-testid="transcript-entry" className="py-1">
                    <button
                      type="button"
                      onClick={() => toggle(entry)}
                      aria-expanded={isOpen}
                      className="w-full text-left"
                    >
                      <span className="text-stone-200">
                        {t("asset.transcripts.quarter", { year: entry.year, quarter: entry.quarter })}
                      </span>
                      {entry.date && <span className="ml-2 text-[10px] text-stone-500">{entry.date}</span>}
                      {!isOpen && entry.excerpt && (
                        <span className="mt-0.5 line-clamp-3 block text-stone-400">{entry.excerpt}</span>
                      )}
                    </button>
                    {isOpen && open.content && (
                      <div
                        data-testid="transcript-text"
                        className="mt-1 max-h-64 overflow-y-auto whitespace-pre-wrap rounded bg-stone-900 p-2 text-stone-300"
                      >
                        {open.content}
                      </div>
                    )}
                  </li>
                );
              })}
            </ul>
          )}
        </>
      )}
    </SectionCard>
  );
}
