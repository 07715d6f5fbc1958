// The explorer's search box: the query is stored at once and searched 300 ms after the last key.
import { Search, X } from "lucide-react";
import { useEffect, useRef } from "react";
import { onAppEvent } from "../../foundation/events";
import { useT } from "../../foundation/i18n";
import { useAssetStore } from "..";
import { selectSearchQuery } from "../store";

export const SEARCH_DEBOUNCE_MS = 300;
const PLACEHOLDER_RESET_MS = 400;

export function SearchBox() {
  const t = useT();
  const query = useAssetStore(selectSearchQuery);
  const input = useRef<HTMLInputElement>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    const off = onAppEvent("zuvo:focus-search", () => {
      input.current?.focus();
      input.current?.select();
    });
    // Some platforms' autofill rewrites the placeholder and adds titles; put the plain one back.
    const reset = setInterval(() => {
      const el = input.current;
      if (!el) return;
      el.placeholder = t("browser.search");
      el.removeAttribute("title");
      el.removeAttribute("aria-placeholder");
    }, PLACEHOLDER_RESET_MS);
    return () => {
      off();
      clearInterval(reset);
      if (timer.current !== null) clearTimeout(timer.current);
    };
  }, [t]);

  return (
    <div className="relative mx-2 my-1.5">
      <Search
        size={12}
        className="pointer-events-none absolute top-1/2 left-2 -translate-y-1/2 text-zinc-500"
      />
      <input
        ref={input}
        type="text"
        data-testid="explorer-search"
        aria-label={t("browser.search")}
        placeholder={t("browser.search")}
        value={query}
        onChange={(e) => {
          const next = e.target.value;
          useAssetStore.getState().setSearchQuery(next);
          if (timer.current !== null) clearTimeout(timer.current);
          timer.current = setTimeout(() => {
            timer.current = null;
            void useAssetStore.getState().runSearch(next);
          }, SEARCH_DEBOUNCE_MS);
        }}
        className="w-full rounded border border-zinc-800 bg-zinc-900 py-1 pr-6 pl-6 text-xs text-zinc-100 outline-none focus:border-zinc-600"
      />
      {query ? (
        <button
          type="button"
          aria-label={t("browser.clearSearch")}
          className="absolute top-1/2 right-1.5 -translate-y-1/2 text-zinc-500 hover:text-zinc-200"
          onClick={() => {
            if (timer.current !== null) clearTimeout(timer.current);
            useAssetStore.getState().clearSearch();
            input.current?.focus();
          }}
        >
          <X size={12} />
        </button>
      ) : null}
    </div>
  );
}
