// The explorer's watchlist pane: the active group as a tree of the user's folders with the loose
// entries below, drag and drop between folders (pointer drags inside the pane, the page's own drag
// events from outside), multi-selection, the add menu and the performance table.
import {
  type CollisionDetection,
  DndContext,
  type DragEndEvent,
  PointerSensor,
  pointerWithin,
  useDraggable,
  useDroppable,
  useSensor,
  useSensors,
} from "@dnd-kit/core";
import {
  BarChart3,
  ChevronDown,
  ChevronRight,
  Eye,
  Folder,
  FolderInput,
  FolderOpen,
  FolderPlus,
  Plus,
  Sparkles,
  Trash2,
  X,
} from "lucide-react";
import { createContext, memo, useCallback, useContext, useEffect, useMemo, useRef, useState } from "react";
import {
  changeColorClass,
  formatCurrency,
  formatDecimal,
  formatPercent,
  isShowable,
  pricePrecision,
} from "../../foundation/format";
import { useResolvedLocale, useT } from "../../foundation/i18n";
import { IS_MOBILE } from "../../foundation/platform";
import { ConfirmDialog } from "../../foundation/ui";
import { ASSET_DRAG_TYPE, getDraggedAsset } from "../../workspace";
import { parseAssetDragPayload } from "../../workspace/layout/assetDrag";
import { useAssetStore } from "..";
import { analyzeWithAi, copySymbol, openAlertComposer, openAsset } from "../explorer/actions";
import { ContextMenu, type MenuEntry } from "../explorer/ContextMenu";
import { childrenOf, displayOrder, folderEntryCount } from "../folders";
import { selectFolders, selectWatchlist } from "../store";
import type { AssetType, WatchlistAsset, WatchlistFolder } from "../types";
import { AddMenu } from "./AddMenu";
import { clickSelection, EMPTY_SELECTION, type Selection } from "./logic";
import { PerformanceTable } from "./PerformanceTable";

export const DRAG_HOLD_MS = 180;
export const DRAG_TOLERANCE_PX = 8;
export const ROOT_DROP_ID = "__watchlist_root__";
const POINTER_OPTIONS = { activationConstraint: { delay: DRAG_HOLD_MS, tolerance: DRAG_TOLERANCE_PX } };
const LOOSE = "__loose__";
const PERF_KEY = "zuvo:watchlist-perf";
const ANALYZE_MAX = 10;

type DragData =
  | { kind: "asset"; symbol: string; name: string; type: AssetType; sourceFolderId: string | null }
  | { kind: "folder"; folderId: string }
  | { kind: "root" };

/** The droppable under the pointer with the smallest area: an inner folder wins over its parents. */
export const smallestUnderPointer: CollisionDetection = (args) => {
  const hits = pointerWithin(args);
  const area = (id: string | number) => {
    const rect = args.droppableRects.get(id);
    return rect ? rect.width * rect.height : Number.POSITIVE_INFINITY;
  };
  return [...hits].sort((a, b) => area(a.id) - area(b.id));
};

/** The asset a page drag carries, from its data or from the drag channel. */
function droppedAsset(e: React.DragEvent) {
  return parseAssetDragPayload(e.dataTransfer.getData(ASSET_DRAG_TYPE) || getDraggedAsset());
}

const asAssetType = (t: string): AssetType =>
  t === "CRYPTO" || t === "FOREX" || t === "COMMODITY" ? t : "STOCK";

function addDropped(e: React.DragEvent, folderId: string | null) {
  const asset = droppedAsset(e);
  if (!asset) return false;
  const store = useAssetStore.getState();
  void store.addToWatchlist({
    symbol: asset.symbol,
    name: asset.name || asset.symbol,
    type: asAssetType(asset.type),
  });
  if (folderId) store.addToFolder(folderId, asset.symbol);
  return true;
}

function readPerfFlag(): boolean {
  try {
    return window.localStorage.getItem(PERF_KEY) === "1";
  } catch {
    return false;
  }
}

interface PaneContext {
  selection: Selection;
  order: readonly string[];
  select(symbol: string, mods: { shift: boolean; toggle: boolean }): void;
  hasFolders: boolean;
  renamingId: string | null;
  setRenamingId(id: string | null): void;
  /** Distinct watchlist entries in each folder and below it. */
  counts: ReadonlyMap<string, number>;
}

const indent = (depth: number) => ({ paddingLeft: 8 + 12 * depth });

/** What a row shows apart from its figures. */
type RowAsset = Pick<WatchlistAsset, "symbol" | "name" | "type">;

interface LiveEntries {
  list: readonly WatchlistAsset[];
  bySymbol: ReadonlyMap<string, WatchlistAsset>;
}

/**
 * The current entries. A price refresh rebuilds every entry object: only the figures and the
 * performance table read them, so a refresh re-renders those and nothing else of the tree.
 */
const LiveEntriesContext = createContext<LiveEntries>({ list: [], bySymbol: new Map() });

/** A row re-renders only when what it shows apart from the figures changed. */
function sameEntryRow(a: EntryRowProps, b: EntryRowProps): boolean {
  return (
    a.folderId === b.folderId &&
    a.depth === b.depth &&
    a.ctx === b.ctx &&
    a.entry.symbol === b.entry.symbol &&
    a.entry.name === b.entry.name &&
    a.entry.type === b.entry.type
  );
}

interface EntryRowProps {
  entry: RowAsset;
  folderId: string | null;
  depth: number;
  ctx: PaneContext;
}

/** An entry's price and change, from the current entries. */
function EntryFigures({ symbol }: { symbol: string }) {
  const locale = useResolvedLocale();
  const entry = useContext(LiveEntriesContext).bySymbol.get(symbol);
  if (!entry) return null;
  const digits = pricePrecision(entry.type, entry.price, entry.currency);
  return (
    <>
      <span className="flex-1 text-right tabular-nums text-zinc-300">
        {isShowable(entry.price) ? (
          entry.type === "FOREX" ? (
            formatDecimal(entry.price, locale, digits)
          ) : (
            formatCurrency(entry.price, entry.currency || "USD", digits)
          )
        ) : (
          <span className="inline-block h-2 w-10 rounded bg-zinc-800" />
        )}
      </span>
      <span className={`w-14 text-right tabular-nums ${changeColorClass(entry.changePercent)}`}>
        {isShowable(entry.changePercent) ? (
          formatPercent(entry.changePercent)
        ) : (
          <span className="inline-block h-2 w-8 rounded bg-zinc-800" />
        )}
      </span>
    </>
  );
}

const EntryRow = memo(function EntryRow({ entry, folderId, depth, ctx }: EntryRowProps) {
  const t = useT();
  const data: DragData = {
    kind: "asset",
    symbol: entry.symbol,
    name: entry.name,
    type: entry.type,
    sourceFolderId: folderId,
  };
  const { setNodeRef, listeners, attributes, isDragging } = useDraggable({
    id: `asset::${folderId ?? LOOSE}::${entry.symbol}`,
    data,
  });
  const [menu, setMenu] = useState<{ x: number; y: number } | null>(null);
  const [picker, setPicker] = useState(false);
  const [confirm, setConfirm] = useState(false);
  const selected = ctx.selection.symbols.has(entry.symbol);
  const store = useAssetStore.getState;

  const removeEntry = () => {
    if (folderId) store().removeFromFolder(folderId, entry.symbol);
    void store().removeFromWatchlist(entry.symbol);
  };
  const entries: MenuEntry[] = [
    { label: t("browser.menu.open"), onClick: () => openAsset(entry) },
    { label: t("browser.menu.analyze"), onClick: () => analyzeWithAi([entry]) },
    { label: t("browser.menu.setAlert"), onClick: () => openAlertComposer(entry.symbol) },
    "separator",
    { label: t("browser.menu.copySymbol"), onClick: () => copySymbol(entry.symbol) },
    "separator",
    folderId
      ? {
          label: t("browser.menu.removeFromFolder"),
          onClick: () => store().removeFromFolder(folderId, entry.symbol),
        }
      : {
          label: t("browser.menu.removeFromWatchlist"),
          onClick: () => void store().removeFromWatchlist(entry.symbol),
          destructive: true,
        },
  ];

  return (
    <div
      ref={setNodeRef}
      {...attributes}
      {...listeners}
      role="treeitem"
      tabIndex={-1}
      aria-selected={selected}
      data-testid="watchlist-entry"
      data-onboarding="asset-row"
      data-symbol={entry.symbol}
      style={indent(depth)}
      className={`group relative flex select-none items-center gap-2 py-0.5 pr-2 text-xs ${selected ? "bg-sky-900/40" : "hover:bg-zinc-800/60"} ${isDragging ? "opacity-50" : ""}`}
      onClick={(e) => {
        const toggle = e.ctrlKey || e.metaKey;
        if (!e.shiftKey && !toggle) openAsset(entry);
        else ctx.select(entry.symbol, { shift: e.shiftKey, toggle });
      }}
      onKeyDown={(e) => {
        if (e.key === "Enter") openAsset(entry);
      }}
      onContextMenu={(e) => {
        e.preventDefault();
        setMenu({ x: e.clientX, y: e.clientY });
      }}
    >
      <span className="w-16 shrink-0 truncate font-medium text-zinc-100">{entry.symbol}</span>
      <EntryFigures symbol={entry.symbol} />
      <span className={`flex gap-1 ${IS_MOBILE ? "opacity-50" : "opacity-0 group-hover:opacity-100"}`}>
        {ctx.hasFolders || folderId ? (
          <button
            type="button"
            aria-label={t(folderId ? "watchlistPane.moveOrRemove" : "watchlistPane.moveToFolder")}
            title={t(folderId ? "watchlistPane.moveOrRemove" : "watchlistPane.moveToFolder")}
            onPointerDown={(e) => e.stopPropagation()}
            onClick={(e) => {
              e.stopPropagation();
              setPicker((p) => !p);
            }}
          >
            <FolderInput size={11} />
          </button>
        ) : null}
        <button
          type="button"
          aria-label={t("watchlistPane.removeFromWatchlist")}
          title={t("watchlistPane.removeFromWatchlist")}
          onPointerDown={(e) => e.stopPropagation()}
          onClick={(e) => {
            e.stopPropagation();
            setConfirm(true);
          }}
        >
          <X size={11} />
        </button>
      </span>
      {picker ? (
        <FolderPicker
          current={folderId}
          onClose={() => setPicker(false)}
          onPick={(target) => {
            if (folderId) store().removeFromFolder(folderId, entry.symbol);
            if (target) store().addToFolder(target, entry.symbol);
            setPicker(false);
          }}
        />
      ) : null}
      {menu ? <ContextMenu entries={entries} x={menu.x} y={menu.y} onClose={() => setMenu(null)} /> : null}
      {confirm ? (
        <ConfirmDialog
          open
          title={t("watchlistPane.removeFromWatchlist")}
          message={t("watchlistPane.confirmRemoveText", { symbol: entry.symbol })}
          confirmLabel={t("watchlistPane.remove")}
          cancelLabel={t("watchlistPane.cancel")}
          destructive
          onConfirm={() => {
            setConfirm(false);
            removeEntry();
          }}
          onCancel={() => setConfirm(false)}
        />
      ) : null}
    </div>
  );
}, sameEntryRow);

function FolderPicker({
  current,
  onPick,
  onClose,
}: {
  current: string | null;
  onPick: (folderId: string | null) => void;
  onClose: () => void;
}) {
  const t = useT();
  const folders = useAssetStore(selectFolders);
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const onDown = (e: MouseEvent) => {
      if (!ref.current?.contains(e.target as Node)) onClose();
    };
    document.addEventListener("mousedown", onDown);
    return () => document.removeEventListener("mousedown", onDown);
  }, [onClose]);
  const rows: { folder: WatchlistFolder; depth: number }[] = [];
  const walk = (parent: string | null, depth: number) => {
    for (const f of childrenOf(folders, parent)) {
      if (f.id !== current) rows.push({ folder: f, depth });
      if (depth < 32) walk(f.id, depth + 1);
    }
  };
  walk(null, 0);
  return (
    <div
      ref={ref}
      role="menu"
      onClick={(e) => e.stopPropagation()}
      onKeyDown={(e) => e.stopPropagation()}
      onPointerDown={(e) => e.stopPropagation()}
      className="absolute top-full right-2 z-40 min-w-40 rounded border border-zinc-700 bg-zinc-900 py-1 shadow-lg"
    >
      {current ? (
        <button
          type="button"
          role="menuitem"
          className="block w-full px-2 py-1 text-left hover:bg-zinc-800"
          onClick={() => onPick(null)}
        >
          {t("watchlistPane.pickerRemoveFromFolder")}
        </button>
      ) : null}
      {rows.length === 0 && !current ? (
        <p className="px-2 py-1 text-zinc-500">{t("watchlistPane.noFolders")}</p>
      ) : null}
      {rows.map(({ folder, depth }) => (
        <button
          key={folder.id}
          type="button"
          role="menuitem"
          style={indent(depth)}
          className="flex w-full items-center gap-1 py-1 pr-2 text-left hover:bg-zinc-800"
          onClick={() => onPick(folder.id)}
        >
          <Folder size={11} />
          {folder.name}
        </button>
      ))}
    </div>
  );
}

function FolderRow({
  folder,
  depth,
  ctx,
  rows,
}: {
  folder: WatchlistFolder;
  depth: number;
  ctx: PaneContext;
  rows: ReadonlyMap<string, RowAsset>;
}) {
  const t = useT();
  const folders = useAssetStore(selectFolders);
  const renaming = ctx.renamingId === folder.id;
  const drag = useDraggable({
    id: `folder::${folder.id}`,
    data: { kind: "folder", folderId: folder.id },
    disabled: renaming,
  });
  const drop = useDroppable({
    id: `folderdrop::${folder.id}`,
    data: { kind: "folder", folderId: folder.id },
  });
  const [name, setName] = useState(folder.name);
  const [pageDragOver, setPageDragOver] = useState(false);
  const store = useAssetStore.getState;
  const setRefs = useCallback(
    (el: HTMLElement | null) => {
      drag.setNodeRef(el);
      drop.setNodeRef(el);
    },
    [drag.setNodeRef, drop.setNodeRef],
  );
  useEffect(() => {
    if (renaming) setName(folder.name);
  }, [renaming, folder.name]);

  const finishRename = (save: boolean) => {
    if (save && name.trim() !== "") store().renameFolder(folder.id, name.trim());
    ctx.setRenamingId(null);
  };

  return (
    // biome-ignore lint/a11y/useSemanticElements: a tree group of a folder's rows, not a form fieldset.
    <div role="group">
      <div
        ref={setRefs}
        {...drag.attributes}
        {...drag.listeners}
        data-watchlist-drop=""
        data-testid="watchlist-folder"
        data-folder-id={folder.id}
        role="treeitem"
        tabIndex={-1}
        aria-expanded={folder.expanded}
        style={indent(depth)}
        className={`group flex items-center gap-1 py-0.5 pr-2 text-xs text-zinc-300 ${drop.isOver || pageDragOver ? "bg-sky-900/50" : "hover:bg-zinc-800/60"}`}
        onClick={() => {
          if (!renaming) store().toggleFolder(folder.id);
        }}
        onKeyDown={(e) => {
          if (e.key === "Enter" && !renaming) store().toggleFolder(folder.id);
        }}
        onDragOver={(e) => {
          if (!e.dataTransfer.types.includes(ASSET_DRAG_TYPE) && !getDraggedAsset()) return;
          e.preventDefault();
          setPageDragOver(true);
        }}
        onDragLeave={() => setPageDragOver(false)}
        onDrop={(e) => {
          setPageDragOver(false);
          if (addDropped(e, folder.id)) {
            e.preventDefault();
            e.stopPropagation();
          }
        }}
      >
        {folder.expanded ? <ChevronDown size={11} /> : <ChevronRight size={11} />}
        {folder.expanded ? <FolderOpen size={12} /> : <Folder size={12} />}
        {renaming ? (
          <input
            // biome-ignore lint/a11y/noAutofocus: the rename starts on the folder the user chose.
            autoFocus
            value={name}
            aria-label={t("watchlistPane.manager.rename")}
            onChange={(e) => setName(e.target.value)}
            onClick={(e) => e.stopPropagation()}
            onPointerDown={(e) => e.stopPropagation()}
            onKeyDown={(e) => {
              e.stopPropagation();
              if (e.key === "Enter") finishRename(true);
              if (e.key === "Escape") finishRename(false);
            }}
            onBlur={() => finishRename(true)}
            className="min-w-0 flex-1 rounded border border-zinc-700 bg-zinc-950 px-1"
          />
        ) : (
          // biome-ignore lint/a11y/noStaticElementInteractions: a double click renames; the row itself is the control.
          <span
            className="flex-1 truncate"
            onDoubleClick={(e) => {
              e.stopPropagation();
              ctx.setRenamingId(folder.id);
            }}
          >
            {folder.name}
          </span>
        )}
        <span className="text-[10px] text-zinc-500">{ctx.counts.get(folder.id) ?? 0}</span>
        <span className={`flex gap-1 ${IS_MOBILE ? "opacity-50" : "opacity-0 group-hover:opacity-100"}`}>
          <button
            type="button"
            aria-label={t("watchlistPane.newSubfolder")}
            title={t("watchlistPane.newSubfolder")}
            onPointerDown={(e) => e.stopPropagation()}
            onClick={(e) => {
              e.stopPropagation();
              const id = store().createFolder(t("watchlistPane.newFolderName"), folder.id);
              if (!folder.expanded) store().toggleFolder(folder.id);
              ctx.setRenamingId(id);
            }}
          >
            <FolderPlus size={11} />
          </button>
          <button
            type="button"
            aria-label={t("watchlistPane.deleteFolder")}
            title={t("watchlistPane.deleteFolder")}
            onPointerDown={(e) => e.stopPropagation()}
            onClick={(e) => {
              e.stopPropagation();
              store().deleteFolder(folder.id);
            }}
          >
            <Trash2 size={11} />
          </button>
        </span>
      </div>
      {folder.expanded ? (
        <>
          {childrenOf(folders, folder.id).map((child) => (
            <FolderRow key={child.id} folder={child} depth={depth + 1} ctx={ctx} rows={rows} />
          ))}
          {folder.items.map((symbol) => {
            const entry = rows.get(symbol);
            return entry ? (
              <EntryRow key={symbol} entry={entry} folderId={folder.id} depth={depth + 1} ctx={ctx} />
            ) : null;
          })}
        </>
      ) : null}
    </div>
  );
}

const dropOnRoot = (e: React.DragEvent) => {
  addDropped(e, null);
};

function LivePerformanceTable() {
  return <PerformanceTable entries={useContext(LiveEntriesContext).list} />;
}

function RootDrop({
  children,
  onPageDrop,
}: {
  children: React.ReactNode;
  onPageDrop: (e: React.DragEvent) => void;
}) {
  const { setNodeRef } = useDroppable({ id: ROOT_DROP_ID, data: { kind: "root" } });
  const [depth, setDepth] = useState(0);
  useEffect(() => {
    const reset = () => setDepth(0);
    window.addEventListener("dragend", reset, true);
    window.addEventListener("drop", reset, true);
    return () => {
      window.removeEventListener("dragend", reset, true);
      window.removeEventListener("drop", reset, true);
    };
  }, []);
  return (
    // biome-ignore lint/a11y/noStaticElementInteractions: a drop target of the page's own drags.
    <div
      ref={setNodeRef}
      data-watchlist-drop=""
      data-testid="watchlist-drop-root"
      className={`min-h-0 flex-1 overflow-y-auto ${depth > 0 ? "bg-sky-950/40 ring-1 ring-sky-800 ring-inset" : ""}`}
      onDragEnter={(e) => {
        if (e.dataTransfer.types.length > 0 || getDraggedAsset()) setDepth((d) => d + 1);
      }}
      onDragLeave={() => setDepth((d) => Math.max(0, d - 1))}
      onDragOver={(e) => {
        if (e.dataTransfer.types.includes(ASSET_DRAG_TYPE) || getDraggedAsset()) e.preventDefault();
      }}
      onDrop={(e) => {
        setDepth(0);
        e.preventDefault();
        onPageDrop(e);
      }}
    >
      {children}
    </div>
  );
}

export function WatchlistPane({
  onResizeStart,
  resizeHandlePosition,
}: {
  onResizeStart: (e: React.MouseEvent) => void;
  resizeHandlePosition: "top" | "bottom";
}) {
  const t = useT();
  const watchlist = useAssetStore(selectWatchlist);
  const folders = useAssetStore(selectFolders);
  const [open, setOpen] = useState(true);
  const [perf, setPerf] = useState(readPerfFlag);
  const [addOpen, setAddOpen] = useState(false);
  const [selection, setSelection] = useState<Selection>(EMPTY_SELECTION);
  const [renamingId, setRenamingId] = useState<string | null>(null);

  // The rows, by content: a price refresh gives new objects but the same rows.
  const rowsKey = JSON.stringify(watchlist.map((e) => [e.symbol, e.name, e.type]));
  const rowList = useMemo(
    () =>
      (JSON.parse(rowsKey) as [string, string, AssetType][]).map(([symbol, name, type]) => ({
        symbol,
        name,
        type,
      })),
    [rowsKey],
  );
  const rows = useMemo(() => new Map(rowList.map((r) => [r.symbol, r])), [rowList]);
  const symbols = useMemo(() => rowList.map((r) => r.symbol), [rowList]);
  const live = useMemo(
    () => ({ list: watchlist, bySymbol: new Map(watchlist.map((e) => [e.symbol, e])) }),
    [watchlist],
  );
  const order = useMemo(() => displayOrder(folders, symbols), [folders, symbols]);
  const held = useMemo(() => new Set(folders.flatMap((f) => f.items)), [folders]);
  const loose = useMemo(() => rowList.filter((r) => !held.has(r.symbol)), [rowList, held]);

  const counts = useMemo(
    () => new Map(folders.map((f) => [f.id, folderEntryCount(folders, f.id, symbols)])),
    [folders, symbols],
  );
  const ctx = useMemo<PaneContext>(
    () => ({
      selection,
      order,
      select: (symbol, mods) => setSelection((s) => clickSelection(s, order, symbol, mods)),
      hasFolders: folders.length > 0,
      renamingId,
      setRenamingId,
      counts,
    }),
    [selection, order, folders.length, renamingId, counts],
  );

  const sensors = useSensors(useSensor(PointerSensor, POINTER_OPTIONS));

  const onDragEnd = useCallback(({ active, over }: DragEndEvent) => {
    const from = active.data.current as DragData | undefined;
    const to = over?.data.current as DragData | undefined;
    if (!from || !to) return;
    const store = useAssetStore.getState();
    if (from.kind === "folder") {
      if (to.kind === "root") store.moveFolder(from.folderId, null);
      else if (to.kind === "folder" && to.folderId !== from.folderId)
        store.moveFolder(from.folderId, to.folderId);
    } else if (from.kind === "asset" && to.kind === "folder") {
      void store.addToWatchlist({ symbol: from.symbol, name: from.name, type: from.type });
      store.addToFolder(to.folderId, from.symbol);
    }
  }, []);

  const removeSelected = useCallback(() => {
    const store = useAssetStore.getState();
    for (const symbol of selection.symbols) void store.removeFromWatchlist(symbol);
    setSelection(EMPTY_SELECTION);
  }, [selection]);
  const onTreeKeyDown = useCallback(
    (e: React.KeyboardEvent) => {
      if (e.key === "Escape" && selection.symbols.size > 0) setSelection(EMPTY_SELECTION);
      else if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === "a") {
        e.preventDefault();
        setSelection({ symbols: new Set(symbols), anchor: selection.anchor });
      } else if ((e.key === "Delete" || e.key === "Backspace") && selection.symbols.size > 0) {
        e.preventDefault();
        removeSelected();
      }
    },
    [selection, symbols, removeSelected],
  );
  const analyzeSelected = () => {
    analyzeWithAi(watchlist.filter((e) => selection.symbols.has(e.symbol)).slice(0, ANALYZE_MAX));
    setSelection(EMPTY_SELECTION);
  };
  const togglePerf = () => {
    setPerf((p) => {
      try {
        window.localStorage.setItem(PERF_KEY, p ? "0" : "1");
      } catch {
        // Shown for this run only.
      }
      return !p;
    });
  };

  const isEmpty = rowList.length === 0 && folders.length === 0;
  const showPerf = perf && rowList.length >= 2;
  // Nothing here changes with a price refresh: the tree and its drag context stay as they are
  // (a render of the drag context re-renders every draggable in it).
  const tree = useMemo(
    () => (
      <DndContext sensors={sensors} collisionDetection={smallestUnderPointer} onDragEnd={onDragEnd}>
        <RootDrop onPageDrop={dropOnRoot}>
          <div
            role="tree"
            tabIndex={0}
            data-testid="watchlist-list"
            className="min-h-full outline-none focus-visible:ring-1 focus-visible:ring-zinc-600"
            onKeyDown={onTreeKeyDown}
          >
            {isEmpty ? (
              <p className="px-3 py-3 text-center text-xs text-zinc-500">
                {t(IS_MOBILE ? "watchlistPane.emptyTouch" : "watchlistPane.empty")}
              </p>
            ) : (
              <>
                {childrenOf(folders, null).map((f) => (
                  <FolderRow key={f.id} folder={f} depth={0} ctx={ctx} rows={rows} />
                ))}
                {loose.map((entry) => (
                  <EntryRow key={entry.symbol} entry={entry} folderId={null} depth={0} ctx={ctx} />
                ))}
                {showPerf ? <LivePerformanceTable /> : null}
              </>
            )}
          </div>
        </RootDrop>
      </DndContext>
    ),
    [sensors, onDragEnd, onTreeKeyDown, isEmpty, t, folders, ctx, rows, loose, showPerf],
  );

  const handle = (
    <button
      type="button"
      aria-label={t("watchlistPane.resizeHandle")}
      data-testid="watchlist-resize"
      onMouseDown={onResizeStart}
      className="h-1.5 w-full shrink-0 cursor-row-resize hover:bg-zinc-700"
    />
  );

  return (
    <div
      className="flex h-full min-h-0 flex-col"
      data-testid="watchlist-pane"
      data-onboarding="watchlist-section"
    >
      {resizeHandlePosition === "top" ? handle : null}
      <div className="relative flex items-center gap-1 px-2 py-1 text-xs text-zinc-300">
        <button
          type="button"
          aria-label={t(open ? "watchlistPane.fold" : "watchlistPane.unfold")}
          aria-expanded={open}
          onClick={() => setOpen((o) => !o)}
        >
          {open ? <ChevronDown size={12} /> : <ChevronRight size={12} />}
        </button>
        <Eye size={12} aria-hidden="true" />
        <span className="font-semibold">{t("dashboard.widget.watchlist")}</span>
        <span className="text-zinc-500">{watchlist.length}</span>
        <span className="ml-auto flex items-center gap-1">
          {watchlist.length >= 2 ? (
            <button
              type="button"
              aria-pressed={perf}
              aria-label={t(perf ? "watchlistPane.hidePerf" : "watchlistPane.showPerf")}
              title={t(perf ? "watchlistPane.hidePerf" : "watchlistPane.showPerf")}
              onClick={togglePerf}
            >
              <BarChart3 size={12} />
            </button>
          ) : null}
          <button
            type="button"
            aria-label={t("watchlistPane.add")}
            title={t("watchlistPane.add")}
            onClick={() => setAddOpen((a) => !a)}
          >
            <Plus size={12} />
          </button>
        </span>
        {addOpen ? (
          <AddMenu
            onClose={() => setAddOpen(false)}
            onNewFolder={() => {
              setOpen(true);
              setRenamingId(useAssetStore.getState().createFolder(t("watchlistPane.newFolderName")));
              setAddOpen(false);
            }}
          />
        ) : null}
      </div>
      {selection.symbols.size > 0 ? (
        <div
          className="flex items-center gap-2 bg-zinc-900 px-2 py-0.5 text-[11px]"
          data-testid="selection-bar"
        >
          <span>{t("watchlistPane.selected", { count: selection.symbols.size })}</span>
          <button
            type="button"
            title={t("watchlistPane.analyzeTitle")}
            onClick={analyzeSelected}
            className="flex items-center gap-0.5 text-sky-300"
          >
            <Sparkles size={11} />
            {t("watchlistPane.analyze")}
          </button>
          <button
            type="button"
            title={t("watchlistPane.removeTitle")}
            onClick={removeSelected}
            className="text-red-400"
          >
            {t("watchlistPane.remove")}
          </button>
          <button
            type="button"
            aria-label={t("watchlistPane.clearSelection")}
            title={t("watchlistPane.clearSelection")}
            onClick={() => setSelection(EMPTY_SELECTION)}
            className="ml-auto"
          >
            <X size={11} />
          </button>
        </div>
      ) : null}
      {open ? <LiveEntriesContext.Provider value={live}>{tree}</LiveEntriesContext.Provider> : null}
      {resizeHandlePosition === "bottom" ? handle : null}
    </div>
  );
}
