// The pane's add menu: a new top-level folder, or a search that adds assets one by one.
import { Check, FolderPlus, Loader2, Plus, Search } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useT } from "../../foundation/i18n";
import { normalizeSymbol } from "../../workspace";
import { searchAssets, useAssetStore } from "..";
import { toAssetRef } from "../search";
import { selectWatchlist } from "../store";
import type { AssetRef } from "../types";

export const ADD_SEARCH_DEBOUNCE_MS = 250;
const ADD_SEARCH_LIMIT = 8;

export function AddMenu({ onClose, onNewFolder }: { onClose: () => void; onNewFolder: () => void }) {
  const t = useT();
  const watchlist = useAssetStore(selectWatchlist);
  const [searching, setSearching] = useState(false);
  const [query, setQuery] = useState("");
  const [results, setResults] = useState<AssetRef[] | null>(null);
  const [loading, setLoading] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const asked = useRef(0);

  useEffect(() => {
    const onDown = (e: MouseEvent) => {
      if (!box.current?.contains(e.target as Node)) onClose();
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") onClose();
    };
    document.addEventListener("mousedown", onDown);
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("mousedown", onDown);
      document.removeEventListener("keydown", onKey);
    };
  }, [onClose]);

  useEffect(() => {
    if (query.trim().length < 2) {
      setResults(null);
      setLoading(false);
      return;
    }
    const ticket = ++asked.current;
    const timer = setTimeout(() => {
      setLoading(true);
      searchAssets(query, null, ADD_SEARCH_LIMIT)
        .catch(() => [])
        .then((found) => {
          if (ticket !== asked.current) return;
          setResults(found);
          setLoading(false);
        });
    }, ADD_SEARCH_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [query]);

  const has = (symbol: string) =>
    watchlist.some((e) => normalizeSymbol(e.symbol) === normalizeSymbol(symbol));

  return (
    <div
      ref={box}
      role="menu"
      className="absolute top-full right-2 z-40 w-56 rounded border border-zinc-700 bg-zinc-900 py-1 text-xs shadow-lg"
    >
      {searching ? (
        <div className="px-2 py-1">
          <div className="relative">
            <Search size={11} className="absolute top-1/2 left-1.5 -translate-y-1/2 text-zinc-500" />
            <input
              ref={input}
              // biome-ignore lint/a11y/noAutofocus: the field replaces the menu entry the user chose.
              autoFocus
              value={query}
              placeholder={t("watchlistPane.searchToAdd")}
              aria-label={t("watchlistPane.searchToAdd")}
              onChange={(e) => setQuery(e.target.value)}
              className="w-full rounded border border-zinc-700 bg-zinc-950 py-0.5 pr-1 pl-5"
            />
          </div>
          {query.trim().length < 2 ? (
            <p className="py-1 text-zinc-500">{t("watchlistPane.typeSymbol")}</p>
          ) : loading ? (
            <Loader2 size={12} className="mx-auto my-1 animate-spin text-zinc-500" />
          ) : results && results.length === 0 ? (
            <p className="py-1 text-zinc-500">{t("watchlistPane.noResults")}</p>
          ) : (
            (results ?? []).map((r) => {
              const present = has(r.symbol);
              return (
                <button
                  key={`${r.type}:${r.symbol}`}
                  type="button"
                  role="menuitem"
                  disabled={present}
                  onClick={() => {
                    void useAssetStore.getState().addToWatchlist(toAssetRef(r));
                    setQuery("");
                    input.current?.focus();
                  }}
                  className="flex w-full items-center gap-1.5 py-1 text-left hover:bg-zinc-800 disabled:opacity-60"
                >
                  <span className="font-medium">{r.symbol}</span>
                  <span className="flex-1 truncate text-zinc-500">{r.name}</span>
                  {present ? <Check size={11} /> : <Plus size={11} />}
                </button>
              );
            })
          )}
        </div>
      ) : (
        <>
          <button
            type="button"
            role="menuitem"
            onClick={onNewFolder}
            className="flex w-full items-center gap-1.5 px-2 py-1 text-left hover:bg-zinc-800"
          >
            <FolderPlus size={12} />
            {t("watchlistPane.newFolder")}
          </button>
          <button
            type="button"
            role="menuitem"
            onClick={() => setSearching(true)}
            className="flex w-full items-center gap-1.5 px-2 py-1 text-left hover:bg-zinc-800"
          >
            <Search size={12} />
            {t("watchlistPane.addAsset")}
          </button>
        </>
      )}
    </div>
  );
}
