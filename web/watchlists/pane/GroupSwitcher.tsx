// The watchlist group switcher: the active group with its entry count, a menu of all groups, a new
// group input and the way to the manager dialog.

import { Check, ChevronDown, List, Plus, Settings2 } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { errorMessage } from "../../foundation/errors";
import { useT } from "../../foundation/i18n";
import { useAssetStore } from "..";
import { selectActiveGroup, selectWatchlists } from "../store";
import { ManagerDialog } from "./ManagerDialog";

export const MAX_GROUP_NAME_CHARS = 60;

export function PendingDot() {
  const t = useT();
  return (
    <span
      role="img"
      aria-label={t("watchlistPane.switcher.pendingLabel")}
      title={t("watchlistPane.switcher.pendingTitle")}
      className="inline-block h-1.5 w-1.5 rounded-full bg-amber-400"
    />
  );
}

export function GroupSwitcher() {
  const t = useT();
  const groups = useAssetStore(selectWatchlists);
  const active = useAssetStore(selectActiveGroup);
  const [open, setOpen] = useState(false);
  const [creating, setCreating] = useState(false);
  const [name, setName] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [managing, setManaging] = useState(false);
  const box = useRef<HTMLDivElement>(null);

  const close = () => {
    setOpen(false);
    setCreating(false);
    setName("");
    setError(null);
  };

  // biome-ignore lint/correctness/useExhaustiveDependencies: close only resets this component's state.
  useEffect(() => {
    if (!open) return;
    const onDown = (e: MouseEvent) => {
      if (!box.current?.contains(e.target as Node)) close();
    };
    document.addEventListener("mousedown", onDown);
    return () => document.removeEventListener("mousedown", onDown);
  }, [open]);

  const create = async () => {
    if (name.trim() === "") {
      setCreating(false);
      return;
    }
    try {
      await useAssetStore.getState().createWatchlistGroup(name);
      close();
    } catch (e) {
      setError(errorMessage(e, t("watchlistPane.switcher.createFailed")));
    }
  };

  return (
    <div ref={box} className="relative px-2 pt-1" data-testid="group-switcher">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => (open ? close() : setOpen(true))}
        className="flex w-full items-center gap-1.5 rounded px-1.5 py-1 text-xs text-zinc-300 hover:bg-zinc-800/60"
      >
        <List size={12} aria-hidden="true" />
        <span className="text-zinc-500">{t("watchlistPane.switcher.list")}</span>
        <span className="truncate font-medium">{active?.name ?? "Main"}</span>
        <span className="text-zinc-500">{active?.symbols.length ?? 0}</span>
        {active?.pendingSync ? <PendingDot /> : null}
        <ChevronDown size={12} className="ml-auto" />
      </button>
      {open ? (
        <div
          role="menu"
          className="absolute right-2 left-2 z-40 mt-1 rounded border border-zinc-700 bg-zinc-900 py-1 text-xs shadow-lg"
        >
          {groups.map((g) => (
            <button
              key={g.id}
              type="button"
              role="menuitemradio"
              aria-checked={g.id === active?.id}
              onClick={() => {
                useAssetStore.getState().setActiveWatchlist(g.id);
                close();
              }}
              className="flex w-full items-center gap-1.5 px-2 py-1 text-left hover:bg-zinc-800"
            >
              <span className="w-3">{g.id === active?.id ? <Check size={12} /> : null}</span>
              <span className="flex-1 truncate">{g.name}</span>
              {g.pendingSync ? <PendingDot /> : null}
              <span className="text-zinc-500">{g.symbols.length}</span>
            </button>
          ))}
          <div className="my-1 border-t border-zinc-800" />
          {creating ? (
            <div className="px-2 py-1">
              <input
                // biome-ignore lint/a11y/noAutofocus: the input replaces the button the user just pressed.
                autoFocus
                value={name}
                maxLength={MAX_GROUP_NAME_CHARS}
                placeholder={t("watchlistPane.switcher.namePlaceholder")}
                aria-label={t("watchlistPane.switcher.namePlaceholder")}
                onChange={(e) => setName(e.target.value)}
                onKeyDown={(e) => {
                  if (e.key === "Enter") void create();
                  if (e.key === "Escape") {
                    setCreating(false);
                    setName("");
                    setError(null);
                  }
                }}
                className="w-full rounded border border-zinc-700 bg-zinc-950 px-1.5 py-0.5 text-xs"
              />
              <div className="mt-1 flex gap-1">
                <button
                  type="button"
                  onClick={() => void create()}
                  className="rounded bg-zinc-200 px-2 py-0.5 text-zinc-900"
                >
                  {t("watchlistPane.switcher.create")}
                </button>
                <button
                  type="button"
                  onClick={() => {
                    setCreating(false);
                    setName("");
                    setError(null);
                  }}
                  className="rounded px-2 py-0.5 text-zinc-400"
                >
                  {t("watchlistPane.switcher.cancel")}
                </button>
              </div>
              {error ? (
                <p role="alert" className="mt-1 text-red-400">
                  {error}
                </p>
              ) : null}
            </div>
          ) : (
            <button
              type="button"
              onClick={() => setCreating(true)}
              className="flex w-full items-center gap-1.5 px-2 py-1 text-left hover:bg-zinc-800"
            >
              <Plus size={12} />
              {t("watchlistPane.switcher.newWatchlist")}
            </button>
          )}
          <button
            type="button"
            onClick={() => {
              close();
              setManaging(true);
            }}
            className="flex w-full items-center gap-1.5 px-2 py-1 text-left hover:bg-zinc-800"
          >
            <Settings2 size={12} />
            {t("watchlistPane.switcher.manage")}
          </button>
        </div>
      ) : null}
      {managing ? <ManagerDialog onClose={() => setManaging(false)} /> : null}
    </div>
  );
}
