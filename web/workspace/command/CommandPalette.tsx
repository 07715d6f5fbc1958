// The Ctrl+K palette: a query in the command language, its results and recents, run with Enter.
import { CornerDownLeft, Search, X } from "lucide-react";
import { type KeyboardEvent, type RefObject, useEffect, useMemo, useRef } from "react";
import { type TranslateFn, useT } from "../../foundation/i18n";
import { MOD_KEY_SYMBOL } from "../../foundation/platform";
import { Modal } from "../../foundation/ui";
import { analytics } from "../../telemetry";
import {
  type CommandActionContext,
  commandFamily,
  type PaletteCommand,
  parseCommandQuery,
  resolveCommand,
  tabCompletion,
} from "./language";
import { paletteHost, paletteSlashHost } from "./paletteHost";
import { type PaletteRecent, useCommandPaletteStore } from "./paletteStore";
import {
  parseSlashAction,
  runSlashAction,
  type SlashAction,
  type SlashActionHost,
  slashActionPreview,
  slashHelpRows,
} from "./slashActions";

/** The palette's z layer: above every panel and dialog of the page. */
export const PALETTE_LAYER = "z-[200]";

export interface CommandPaletteProps {
  host?: CommandActionContext;
  slashHost?: SlashActionHost;
}

const store = () => useCommandPaletteStore.getState();

function runCommand(command: PaletteCommand, query: string, host: CommandActionContext): void {
  analytics.track("command_palette_executed", {
    kind: command.kind,
    commandFamily: commandFamily(command.id),
  });
  try {
    const pending = command.action(host);
    if (pending instanceof Promise) pending.catch(() => {});
  } catch {
    // A failing command still counts as run: it is recorded and the palette closes.
  }
  store().pushRecent({ id: command.id, kind: command.kind, query });
  store().closePalette();
}

function runRecent(recent: PaletteRecent, host: CommandActionContext, t: TranslateFn): void {
  const command = resolveCommand(recent.id, recent.query, t) ?? parseCommandQuery(recent.query, t)[0];
  if (command) runCommand(command, recent.query, host);
  else store().closePalette();
}

function runPreview(action: SlashAction, slashHost: SlashActionHost): void {
  analytics.track("slash_command_executed", { kind: action.kind });
  if (runSlashAction(action, slashHost)) store().closePalette();
}

export function CommandPalette(props: CommandPaletteProps) {
  const open = useCommandPaletteStore((s) => s.open);
  return open ? <OpenPalette {...props} /> : null;
}

/** The rows the current query gives, in the order they show; the keys and the list both read them. */
function usePaletteRows(t: TranslateFn) {
  const query = useCommandPaletteStore((s) => s.query);
  const recents = useCommandPaletteStore((s) => s.recents);
  const results = useMemo(() => parseCommandQuery(query, t), [query, t]);
  const slash = useMemo(() => parseSlashAction(query), [query]);
  const preview = slash !== null && slash.kind !== null ? slash : null;
  const shownRecents = query.trim() === "" ? recents : [];
  const rowCount = preview ? 1 : shownRecents.length + results.length;
  return { query, results, preview, shownRecents, rowCount };
}

type PaletteRows = ReturnType<typeof usePaletteRows>;

function OpenPalette({ host = paletteHost, slashHost = paletteSlashHost }: CommandPaletteProps) {
  const t = useT();
  const inputRef = useRef<HTMLInputElement>(null);
  const rows = usePaletteRows(t);
  const selectedIndex = useCommandPaletteStore((s) => s.selectedIndex);
  const { rowCount } = rows;

  useEffect(() => {
    if (selectedIndex >= rowCount && selectedIndex > 0) store().setSelectedIndex(Math.max(0, rowCount - 1));
  }, [rowCount, selectedIndex]);

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const { query, results, preview, shownRecents } = rows;
    switch (event.key) {
      case "ArrowDown":
      case "ArrowUp": {
        event.preventDefault();
        const step = event.key === "ArrowDown" ? 1 : -1;
        store().setSelectedIndex(Math.min(Math.max(selectedIndex + step, 0), Math.max(rowCount - 1, 0)));
        return;
      }
      case "Tab": {
        // The dialog's focus trap must not take the focus from the input.
        event.preventDefault();
        event.stopPropagation();
        if (event.shiftKey || preview) return;
        const result = results[selectedIndex - shownRecents.length];
        if (selectedIndex >= shownRecents.length && result) store().setQuery(tabCompletion(result));
        return;
      }
      case "Enter": {
        event.preventDefault();
        if (preview) return runPreview(preview, slashHost);
        const recent = shownRecents[selectedIndex];
        if (recent) return runRecent(recent, host, t);
        const result = results[selectedIndex - shownRecents.length];
        if (result) runCommand(result, query, host);
        return;
      }
    }
  };

  return (
    <Modal
      open
      onClose={() => store().closePalette()}
      title={t("commandPalette.title")}
      titleHidden
      size="md"
      align="start"
      startPaddingClassName="pt-[12vh]"
      zIndexClassName={PALETTE_LAYER}
      panelStyle={{ maxHeight: "64vh" }}
      initialFocus={inputRef}
      testId="command-palette"
      header={<PaletteHeader inputRef={inputRef} query={rows.query} onKeyDown={onKeyDown} t={t} />}
      footer={<PaletteFooter t={t} />}
    >
      <PaletteList rows={rows} selectedIndex={selectedIndex} host={host} slashHost={slashHost} t={t} />
    </Modal>
  );
}

interface HeaderProps {
  inputRef: RefObject<HTMLInputElement | null>;
  query: string;
  onKeyDown: (event: KeyboardEvent<HTMLInputElement>) => void;
  t: TranslateFn;
}

function PaletteHeader({ inputRef, query, onKeyDown, t }: HeaderProps) {
  return (
    <div className="flex items-center gap-2 border-b border-zinc-800 px-3 py-2">
      <Search size={16} aria-hidden="true" className="shrink-0 text-zinc-500" />
      <input
        ref={inputRef}
        value={query}
        onChange={(event) => store().setQuery(event.target.value)}
        onKeyDown={onKeyDown}
        placeholder={t("commandPalette.placeholder")}
        spellCheck={false}
        autoComplete="off"
        aria-label={t("commandPalette.title")}
        data-onboarding="cmdk-input"
        data-testid="command-palette-input"
        className="min-w-0 flex-1 bg-transparent py-1 text-sm text-zinc-100 outline-none placeholder:text-zinc-500"
      />
      <kbd className="rounded border border-zinc-700 px-1.5 py-0.5 font-mono text-[10px] text-zinc-400">
        {MOD_KEY_SYMBOL}+K
      </kbd>
      <button
        type="button"
        onClick={() => store().closePalette()}
        aria-label={t("commandPalette.close")}
        className="rounded p-1 text-zinc-400 hover:bg-zinc-800 hover:text-zinc-100"
      >
        <X size={16} aria-hidden="true" />
      </button>
    </div>
  );
}

function PaletteFooter({ t }: { t: TranslateFn }) {
  const hints: ReadonlyArray<readonly [string, string]> = [
    ["Tab", t("commandPalette.autocomplete")],
    ["↑↓", t("commandPalette.navigate")],
    [t("commandPalette.enterKey"), t("commandPalette.execute")],
    ["Esc", t("commandPalette.closeHint")],
  ];
  return (
    <div className="flex flex-wrap gap-4 px-3 py-2 text-[11px] text-zinc-500">
      {hints.map(([key, text]) => (
        <span key={key}>
          <kbd className="mr-1 rounded border border-zinc-700 px-1 font-mono">{key}</kbd>
          {text}
        </span>
      ))}
    </div>
  );
}

interface ListProps {
  rows: PaletteRows;
  selectedIndex: number;
  host: CommandActionContext;
  slashHost: SlashActionHost;
  t: TranslateFn;
}

function PaletteList({ rows, selectedIndex, host, slashHost, t }: ListProps) {
  const { query, results, preview, shownRecents, rowCount } = rows;
  return (
    <div
      role="listbox"
      aria-label={t("commandPalette.results")}
      className="max-h-[50vh] overflow-y-auto py-1"
      data-testid="command-palette-list"
    >
      {preview ? (
        <PreviewRow action={preview} slashHost={slashHost} t={t} />
      ) : (
        <>
          {shownRecents.length > 0 ? <GroupHeader text={t("commandPalette.recent")} /> : null}
          {shownRecents.map((recent, index) => {
            const command = resolveCommand(recent.id, recent.query, t);
            return (
              <Row
                key={`recent:${recent.id}`}
                index={index}
                selected={index === selectedIndex}
                kind={t(`commandPalette.kind.${recent.kind}`)}
                label={command?.label ?? recent.id}
                hint={command?.hint ?? ""}
                onRun={() => runRecent(recent, host, t)}
              />
            );
          })}
          {shownRecents.length > 0 && results.length > 0 ? (
            <GroupHeader text={t("commandPalette.suggestions")} />
          ) : null}
          {results.map((command, index) => {
            const row = index + shownRecents.length;
            return (
              <Row
                // Section words of one section share an id, so the position is part of the key.
                key={`${command.id}#${index}`}
                index={row}
                selected={row === selectedIndex}
                kind={t(`commandPalette.kind.${command.kind}`)}
                label={command.label}
                hint={command.hint}
                onRun={() => runCommand(command, query, host)}
              />
            );
          })}
          {rowCount === 0 ? (
            <div className="px-4 py-3 text-sm text-zinc-500">{t("commandPalette.noMatches")}</div>
          ) : null}
        </>
      )}
    </div>
  );
}

function GroupHeader({ text }: { text: string }) {
  return (
    <div
      role="presentation"
      className="px-4 pt-2 pb-1 text-[10px] font-semibold tracking-wide text-zinc-500 uppercase"
    >
      {text}
    </div>
  );
}

interface RowProps {
  index: number;
  selected: boolean;
  kind: string;
  label: string;
  hint: string;
  onRun: () => void;
}

function Row({ index, selected, kind, label, hint, onRun }: RowProps) {
  return (
    // biome-ignore lint/a11y/useKeyWithClickEvents: the keys reach the rows through the input (arrows, Enter)
    <div
      role="option"
      tabIndex={-1}
      aria-selected={selected}
      data-testid="command-palette-row"
      onMouseEnter={() => store().setSelectedIndex(index)}
      onClick={onRun}
      className={`mx-1 flex cursor-pointer items-center gap-3 rounded px-3 py-1.5 text-sm ${
        selected ? "bg-zinc-800 text-zinc-50" : "text-zinc-300"
      }`}
    >
      <span className="w-14 shrink-0 text-[10px] tracking-wide text-zinc-500 uppercase">{kind}</span>
      <span className="min-w-0 truncate font-medium">{label}</span>
      <span className="ml-auto min-w-0 truncate text-xs text-zinc-500">{hint}</span>
      {selected ? <CornerDownLeft size={14} aria-hidden="true" className="shrink-0 text-zinc-400" /> : null}
    </div>
  );
}

function PreviewRow({
  action,
  slashHost,
  t,
}: {
  action: SlashAction;
  slashHost: SlashActionHost;
  t: TranslateFn;
}) {
  const kind = action.kind ?? "help";
  return (
    <>
      {/* biome-ignore lint/a11y/useKeyWithClickEvents: Enter in the input runs the preview */}
      <div
        role="option"
        tabIndex={-1}
        aria-selected={true}
        data-testid="command-palette-preview"
        onClick={() => {
          if (action.kind !== "help") runPreview(action, slashHost);
        }}
        className="mx-1 flex cursor-pointer items-center gap-3 rounded bg-zinc-800 px-3 py-1.5 text-sm text-zinc-50"
      >
        <span className="w-14 shrink-0 text-[10px] tracking-wide text-zinc-500 uppercase">
          {t(`commandPalette.kind.${kind}`)}
        </span>
        <span className="min-w-0 truncate font-medium">{slashActionPreview(action, t)}</span>
        <span className="ml-auto shrink-0 text-xs text-zinc-500">{t("commandPalette.pressEnter")}</span>
        <CornerDownLeft size={14} aria-hidden="true" className="shrink-0 text-zinc-400" />
      </div>
      {action.kind === "help" ? (
        <div role="presentation" className="px-4 py-2 text-xs" data-testid="command-palette-help">
          <div className="pb-1 font-semibold text-zinc-400">{t("commandPalette.help.title")}</div>
          <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1">
            {slashHelpRows(t).map(([syntax, text]) => (
              <div key={syntax} className="contents">
                <dt className="font-mono text-zinc-200">{syntax}</dt>
                <dd className="text-zinc-500">{text}</dd>
              </div>
            ))}
          </dl>
        </div>
      ) : null}
    </>
  );
}
