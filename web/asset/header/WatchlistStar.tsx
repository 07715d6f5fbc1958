// The header's watchlist star: a symbol not yet in the active watchlist is added by a press; one
// that is opens the folder menu, where it is put in or taken out of folders or the watchlist.
import { Star } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useT } from "../../foundation/i18n";
import { useAssetStore } from "../../watchlists";
import type { AssetRef } from "../types";
import { folderLines } from "./headerRules";

function FolderMenu({ symbol, onClose }: { symbol: string; onClose: () => void }) {
  const t = useT();
  const folders = useAssetStore((s) => s.folders);
  const addToFolder = useAssetStore((s) => s.addToFolder);
  const removeFromFolder = useAssetStore((s) => s.removeFromFolder);
  const createFolder = useAssetStore((s) => s.createFolder);
  const removeFromWatchlist = useAssetStore((s) => s.removeFromWatchlist);
  const [naming, setNaming] = useState(false);
  const [name, setName] = useState("");
  const lines = folderLines(folders);

  return (
    <div
      role="menu"
      aria-label={t("asset.header.watchlist.folders")}
      className="absolute top-full right-0 z-30 mt-1 w-56 rounded border border-stone-700 bg-stone-900 p-1 text-xs shadow-lg"
    >
      <div className="px-2 py-1 text-[10px] text-stone-500 uppercase">
        {t("asset.header.watchlist.folders")}
      </div>
      {lines.length === 0 && (
        <div className="px-2 py-1 text-stone-500">{t("asset.header.watchlist.noFolders")}</div>
      )}
      {lines.map(({ folder, depth }) => {
        const holds = folder.items.includes(symbol);
        return (
          <button
            key={folder.id}
            type="button"
            role="menuitemcheckbox"
            aria-checked={holds}
            onClick={() => (holds ? removeFromFolder(folder.id, symbol) : addToFolder(folder.id, symbol))}
            className="flex w-full items-center gap-2 rounded py-1 pr-2 text-left text-stone-200 hover:bg-stone-800"
            style={{ paddingLeft: 8 + depth * 14 }}
          >
            <span className="w-3 text-amber-300">{holds ? "✓" : ""}</span>
            <span className="truncate">{folder.name}</span>
          </button>
        );
      })}
      {naming ? (
        <input
          // biome-ignore lint/a11y/noAutofocus: the field opens on the user's request to type a name.
          autoFocus
          aria-label={t("asset.header.watchlist.folderName")}
          placeholder={t("asset.header.watchlist.folderName")}
          value={name}
          onChange={(event) => setName(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Escape") {
              setNaming(false);
              setName("");
            } else if (event.key === "Enter" && name.trim() !== "") {
              const id = createFolder(name.trim(), null);
              addToFolder(id, symbol);
              setNaming(false);
              setName("");
            }
          }}
          className="mt-1 w-full rounded border border-stone-700 bg-stone-950 px-2 py-1 text-stone-100"
        />
      ) : (
        <button
          type="button"
          role="menuitem"
          onClick={() => setNaming(true)}
          className="mt-1 w-full rounded px-2 py-1 text-left text-stone-300 hover:bg-stone-800"
        >
          {t("asset.header.watchlist.newFolder")}
        </button>
      )}
      <button
        type="button"
        role="menuitem"
        onClick={() => {
          void removeFromWatchlist(symbol);
          onClose();
        }}
        className="w-full rounded px-2 py-1 text-left text-red-400 hover:bg-stone-800"
      >
        {t("asset.header.watchlist.remove")}
      </button>
    </div>
  );
}

export function WatchlistStar({ asset }: { asset: AssetRef }) {
  const t = useT();
  const symbol = asset.symbol.toUpperCase();
  const inWatchlist = useAssetStore((s) =>
    s.watchlist.some((entry) => entry.symbol.toUpperCase() === symbol),
  );
  const addToWatchlist = useAssetStore((s) => s.addToWatchlist);
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const onPointer = (event: PointerEvent) => {
      if (box.current && !box.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("pointerdown", onPointer);
    return () => document.removeEventListener("pointerdown", onPointer);
  }, [open]);

  const press = () => {
    if (!inWatchlist) {
      const { symbol: s, name, type, currency, exchange } = asset;
      void addToWatchlist({ symbol: s, name, type, currency, exchange });
      return;
    }
    setOpen((was) => !was);
  };

  return (
    <div ref={box} className="relative">
      <button
        type="button"
        onClick={press}
        aria-haspopup={inWatchlist ? "menu" : undefined}
        aria-expanded={inWatchlist ? open : undefined}
        aria-label={t(inWatchlist ? "asset.header.watchlist.folders" : "asset.header.watchlist.add")}
        title={t(inWatchlist ? "asset.header.watchlist.folders" : "asset.header.watchlist.add")}
        className="rounded p-1 text-stone-400 hover:bg-stone-800 hover:text-amber-300"
      >
        <Star size={14} className={inWatchlist ? "fill-amber-300 text-amber-300" : ""} />
      </button>
      {open && inWatchlist && <FolderMenu symbol={symbol} onClose={() => setOpen(false)} />}
    </div>
  );
}
