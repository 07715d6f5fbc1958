// The manager of watchlist groups: rename and delete each, with the last failure shown.

import { Pencil, Trash2, X } from "lucide-react";
import { useEffect, useState } from "react";
import { errorMessage } from "../../foundation/errors";
import { useT } from "../../foundation/i18n";
import { useAssetStore } from "..";
import { selectWatchlists } from "../store";
import { MAX_GROUP_NAME_CHARS } from "./GroupSwitcher";

export function ManagerDialog({ onClose }: { onClose: () => void }) {
  const t = useT();
  const groups = useAssetStore(selectWatchlists);
  const [renaming, setRenaming] = useState<{ id: string; name: string } | null>(null);
  const [confirming, setConfirming] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      if (renaming) setRenaming(null);
      else if (confirming) setConfirming(null);
      else onClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [renaming, confirming, onClose]);

  const saveRename = async () => {
    if (!renaming) return;
    const { id, name } = renaming;
    setRenaming(null);
    const former = groups.find((g) => g.id === id)?.name;
    if (name.trim() === "" || name.trim() === former) return;
    try {
      await useAssetStore.getState().renameWatchlistGroup(id, name);
      setError(null);
    } catch (e) {
      setError(errorMessage(e, t("watchlistPane.manager.renameFailed")));
    }
  };

  const remove = async (id: string) => {
    setConfirming(null);
    try {
      await useAssetStore.getState().deleteWatchlistGroup(id);
      setError(null);
    } catch (e) {
      setError(errorMessage(e, t("watchlistPane.manager.deleteFailed")));
    }
  };

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center">
      <button
        type="button"
        aria-label={t("watchlistPane.manager.close")}
        className="absolute inset-0 bg-black/60"
        onClick={onClose}
      />
      <div
        role="dialog"
        aria-modal="true"
        aria-label={t("watchlistPane.manager.title")}
        className="relative w-[360px] max-w-[92vw] rounded border border-zinc-700 bg-zinc-900 p-3 text-xs"
      >
        <div className="mb-2 flex items-center justify-between">
          <h2 className="text-sm font-semibold">{t("watchlistPane.manager.title")}</h2>
          <button type="button" aria-label={t("watchlistPane.manager.close")} onClick={onClose}>
            <X size={14} />
          </button>
        </div>
        {error ? (
          <p role="alert" className="mb-2 text-red-400">
            {error}
          </p>
        ) : null}
        {groups.length === 0 ? <p className="text-zinc-500">{t("watchlistPane.manager.empty")}</p> : null}
        <ul className="flex flex-col">
          {groups.map((g) => (
            <li key={g.id} className="group flex items-center gap-2 rounded px-1 py-1 hover:bg-zinc-800/60">
              {renaming?.id === g.id ? (
                <input
                  // biome-ignore lint/a11y/noAutofocus: the rename starts where the user pointed.
                  autoFocus
                  value={renaming.name}
                  maxLength={MAX_GROUP_NAME_CHARS}
                  aria-label={t("watchlistPane.manager.rename")}
                  onChange={(e) => setRenaming({ id: g.id, name: e.target.value })}
                  onBlur={() => void saveRename()}
                  onKeyDown={(e) => {
                    if (e.key === "Enter") void saveRename();
                  }}
                  className="flex-1 rounded border border-zinc-700 bg-zinc-950 px-1.5 py-0.5"
                />
              ) : (
                <span className="flex-1 truncate">{g.name}</span>
              )}
              <span className="text-zinc-500">{g.symbols.length}</span>
              {confirming === g.id ? (
                <span className="flex items-center gap-1">
                  <span>{t("watchlistPane.manager.confirm")}</span>
                  <button type="button" className="text-red-400" onClick={() => void remove(g.id)}>
                    {t("watchlistPane.manager.yes")}
                  </button>
                  <button type="button" onClick={() => setConfirming(null)}>
                    {t("watchlistPane.manager.no")}
                  </button>
                </span>
              ) : (
                <span className="flex gap-1 opacity-0 group-hover:opacity-100 focus-within:opacity-100">
                  <button
                    type="button"
                    aria-label={t("watchlistPane.manager.rename")}
                    title={t("watchlistPane.manager.rename")}
                    onClick={() => setRenaming({ id: g.id, name: g.name })}
                  >
                    <Pencil size={12} />
                  </button>
                  <button
                    type="button"
                    aria-label={t("watchlistPane.manager.delete")}
                    title={t("watchlistPane.manager.delete")}
                    onClick={() =>
                      groups.length === 1 ? setError(t("watchlistPane.manager.lastOne")) : setConfirming(g.id)
                    }
                  >
                    <Trash2 size={12} />
                  </button>
                </span>
              )}
            </li>
          ))}
        </ul>
        <p className="mt-3 text-[10px] text-zinc-500">{t("watchlistPane.manager.footer")}</p>
      </div>
    </div>
  );
}
