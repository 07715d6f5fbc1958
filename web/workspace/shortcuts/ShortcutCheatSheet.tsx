// The keyboard-shortcut cheat sheet, with a filter over its rows.
import { Keyboard, X } from "lucide-react";
import { Fragment, useMemo, useRef, useState } from "react";
import { useT } from "../../foundation/i18n";
import { MOD_KEY_LABEL, MOD_KEY_SYMBOL } from "../../foundation/platform";
import { Modal } from "../../foundation/ui";
import { filterSheet, sheetSections } from "./sheetSections";
import { useShortcutSheetStore } from "./sheetStore";

/** Just above the command palette's layer. */
const SHEET_LAYER = "z-[201]";

export function ShortcutCheatSheet() {
  const open = useShortcutSheetStore((s) => s.open);
  // Mounted only while open, so the filter starts empty every time.
  return open ? <OpenSheet /> : null;
}

const kbd = "rounded border border-zinc-700 bg-zinc-900 px-1.5 py-0.5 font-mono text-[11px] text-zinc-200";

function OpenSheet() {
  const t = useT();
  const close = useShortcutSheetStore((s) => s.close);
  const [filter, setFilter] = useState("");
  const inputRef = useRef<HTMLInputElement>(null);
  const sections = useMemo(() => sheetSections(t, MOD_KEY_LABEL), [t]);
  const shown = useMemo(() => filterSheet(sections, filter), [sections, filter]);

  const header = (
    <div className="flex items-center gap-2 border-b border-zinc-800 px-4 py-3">
      <Keyboard size={16} aria-hidden="true" className="text-zinc-400" />
      <span className="text-sm font-semibold">{t("shortcuts.title")}</span>
      <kbd className={kbd}>{MOD_KEY_SYMBOL}+?</kbd>
      <button
        type="button"
        onClick={close}
        aria-label={t("shortcuts.closeAria")}
        className="ml-auto rounded p-1 text-zinc-400 hover:bg-zinc-800 hover:text-zinc-100"
      >
        <X size={16} aria-hidden="true" />
      </button>
    </div>
  );
  const footer = (
    <div className="flex items-center justify-between px-4 py-2 text-[11px] text-zinc-500">
      <span>{t("shortcuts.tip")}</span>
      <span>
        <kbd className={kbd}>Esc</kbd> {t("shortcuts.close")}
      </span>
    </div>
  );

  return (
    <Modal
      open
      onClose={close}
      title={t("shortcuts.title")}
      size="lg"
      align="start"
      startPaddingClassName="pt-[10vh]"
      zIndexClassName={SHEET_LAYER}
      panelStyle={{ maxHeight: "80vh" }}
      initialFocus={inputRef}
      testId="shortcut-sheet"
      header={header}
      footer={footer}
    >
      <div className="px-4 py-3">
        <input
          ref={inputRef}
          type="search"
          value={filter}
          onChange={(event) => setFilter(event.target.value)}
          placeholder={t("shortcuts.search")}
          aria-label={t("shortcuts.search")}
          className="mb-3 w-full rounded border border-zinc-700 bg-zinc-900 px-2 py-1.5 text-sm outline-none focus:border-zinc-500"
        />
        {shown.length === 0 ? (
          <p className="text-sm text-zinc-500">{t("shortcuts.noMatch", { query: filter.trim() })}</p>
        ) : (
          shown.map((section) => (
            <section key={section.title} className="mb-4" data-testid="shortcut-section">
              <h3 className="mb-1 text-[11px] font-semibold tracking-wide text-zinc-500 uppercase">
                {section.title}
              </h3>
              <ul>
                {section.rows.map((row) => (
                  <li
                    key={`${row.keys.map((group) => group.join("+")).join(" ")} ${row.description}`}
                    className="flex items-center justify-between gap-4 py-1 text-sm"
                    data-testid="shortcut-sheet-row"
                  >
                    <span className="text-zinc-300">{row.description}</span>
                    <span className="flex shrink-0 items-center gap-1">
                      {row.keys.map((group, groupIndex) => (
                        <Fragment key={group.join("+")}>
                          {groupIndex > 0 ? (
                            <span className="text-[11px] text-zinc-500">{t("shortcuts.then")}</span>
                          ) : null}
                          {group.map((key, keyIndex) => (
                            <Fragment key={key}>
                              {keyIndex > 0 ? <span className="text-zinc-600">+</span> : null}
                              <kbd className={kbd}>{key}</kbd>
                            </Fragment>
                          ))}
                        </Fragment>
                      ))}
                    </span>
                  </li>
                ))}
              </ul>
            </section>
          ))
        )}
      </div>
    </Modal>
  );
}
