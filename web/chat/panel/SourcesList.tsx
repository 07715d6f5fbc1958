// The web sources an answer read: a button that unfolds the list; a source opens in the browser.
import { ChevronDown, ChevronRight } from "lucide-react";
import { memo, useState } from "react";
import { useT } from "../../foundation/i18n";
import { openUrl } from "../../shell/opener";
import type { ChatSource } from "../types";

/** Favicons come from a public favicon service, 32 px, by host name. */
export function faviconUrl(host: string): string {
  return `https://www.google.com/s2/favicons?domain=${encodeURIComponent(host)}&sz=32`;
}

/** The host of an http(s) address; "" for anything else, which is listed as plain text. */
function webHostOf(url: string): string {
  try {
    const parsed = new URL(url);
    return parsed.protocol === "http:" || parsed.protocol === "https:" ? parsed.hostname : "";
  } catch {
    return "";
  }
}

function openSource(url: string) {
  openUrl(url).catch(() => {
    // Only web addresses get a button; a refusal leaves the page as it is.
  });
}

function Favicon({ host }: { host: string }) {
  const [failed, setFailed] = useState(false);
  if (host === "" || failed) return <span className="inline-block h-4 w-4 shrink-0" aria-hidden="true" />;
  return (
    <img
      src={faviconUrl(host)}
      alt=""
      width={16}
      height={16}
      className="h-4 w-4 shrink-0 rounded-sm"
      referrerPolicy="no-referrer"
      onError={() => setFailed(true)}
    />
  );
}

export const SourcesList = memo(function SourcesList({ sources }: { sources: readonly ChatSource[] }) {
  const t = useT();
  const [open, setOpen] = useState(false);
  const label =
    sources.length === 1
      ? t("chat.steps.analyzedOne")
      : t("chat.steps.analyzedMany", { count: sources.length });
  return (
    <div className="flex flex-col gap-1" data-testid="sources">
      <button
        type="button"
        className="flex items-center gap-1 self-start text-[11px] text-stone-400 hover:text-stone-200"
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
      >
        {open ? <ChevronDown size={12} aria-hidden="true" /> : <ChevronRight size={12} aria-hidden="true" />}
        {label}
      </button>
      {open ? (
        <ol className="flex flex-col gap-0.5">
          {sources.map((source, index) => {
            const host = webHostOf(source.url);
            const bareHost = host.replace(/^www\./, "");
            if (host === "") {
              // Not a web address: shown as it is, never as a link that leads nowhere.
              return (
                <li
                  key={source.url}
                  className="flex items-center gap-2 px-1.5 py-1"
                  data-testid="source-text"
                >
                  <span className="inline-block h-4 w-4 shrink-0" aria-hidden="true" />
                  <span className="min-w-0 flex-1">
                    <span className="block truncate text-[12px] text-stone-300">
                      {source.title?.trim() || source.url}
                    </span>
                    {source.title?.trim() ? (
                      <span className="block truncate text-[10.5px] text-stone-500">{source.url}</span>
                    ) : null}
                  </span>
                  <span className="text-[10.5px] text-stone-500">[{index + 1}]</span>
                </li>
              );
            }
            return (
              <li key={source.url}>
                <button
                  type="button"
                  className="flex w-full items-center gap-2 rounded px-1.5 py-1 text-left hover:bg-white/5"
                  onClick={() => openSource(source.url)}
                >
                  <Favicon host={host} />
                  <span className="min-w-0 flex-1">
                    <span className="block truncate text-[12px] text-stone-200">
                      {source.title?.trim() || bareHost || source.url}
                    </span>
                    <span className="block truncate text-[10.5px] text-stone-500">{host}</span>
                  </span>
                  <span className="text-[10.5px] text-stone-500">[{index + 1}]</span>
                </button>
              </li>
            );
          })}
        </ol>
      ) : null}
    </div>
  );
});
