// The quick-add dialog: one symbol into the active watchlist group, opened by the bus event
// "zuvo:open-watchlist-quickadd" (the command palette and a dashboard widget emit it).
import { useEffect, useRef, useState } from "react";
import { onAppEvent } from "../foundation/events";
import { useT } from "../foundation/i18n";
import { Modal } from "../foundation/ui";
import { inferAssetType, normalizeSymbol } from "../workspace";
import { useAssetStore } from ".";

export function WatchlistQuickAdd() {
  const t = useT();
  const [open, setOpen] = useState(false);
  const [text, setText] = useState("");
  const input = useRef<HTMLInputElement>(null);

  useEffect(
    () =>
      onAppEvent("zuvo:open-watchlist-quickadd", (detail) => {
        setText(typeof detail?.symbol === "string" ? detail.symbol : "");
        setOpen(true);
      }),
    [],
  );

  const close = () => setOpen(false);
  const add = () => {
    const trimmed = text.trim();
    if (trimmed === "") return;
    const symbol = normalizeSymbol(trimmed);
    void useAssetStore.getState().addToWatchlist({ symbol, name: symbol, type: inferAssetType(symbol) });
    setText("");
    setOpen(false);
  };

  return (
    <Modal
      open={open}
      onClose={close}
      title={t("quickAdd.title")}
      size="sm"
      zIndexClassName="z-[70]"
      initialFocus={input}
      testId="watchlist-quickadd"
      footer={
        <div className="flex justify-end gap-2">
          <button
            type="button"
            onClick={close}
            className="rounded px-3 py-1 text-sm text-zinc-300 hover:bg-zinc-800"
          >
            {t("quickAdd.cancel")}
          </button>
          <button
            type="button"
            onClick={add}
            disabled={text.trim() === ""}
            className="rounded bg-zinc-100 px-3 py-1 text-sm text-zinc-900 disabled:opacity-50"
          >
            {t("quickAdd.add")}
          </button>
        </div>
      }
    >
      <form
        onSubmit={(e) => {
          e.preventDefault();
          add();
        }}
      >
        <input
          ref={input}
          value={text}
          aria-label={t("quickAdd.title")}
          placeholder={t("quickAdd.placeholder")}
          onChange={(e) => setText(e.target.value.toUpperCase())}
          className="w-full rounded border border-zinc-700 bg-zinc-950 px-2 py-1.5 text-sm text-zinc-100"
        />
        <p className="mt-2 text-xs text-zinc-500">{t("quickAdd.hint")}</p>
      </form>
    </Modal>
  );
}
