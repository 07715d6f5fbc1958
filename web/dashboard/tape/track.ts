// The tape's moving track, kept by hand in the DOM: every 15 s brings new prices for the same
// symbols, and rewriting a few texts in place is far cheaper than rebuilding the whole track.
import type { TickerItem } from "../tickerItems";
import { tickerChangeClass, tickerChangeText, tickerPriceText } from "./texts";

export const TAPE_SPEED_PX_PER_S = 50;
export const TAPE_FLASH_MS = 1_000;

export interface TapeTrackDeps {
  setTimeout: (callback: () => void, ms: number) => unknown;
  clearTimeout: (handle: unknown) => void;
  requestAnimationFrame: (callback: () => void) => unknown;
  cancelAnimationFrame: (handle: unknown) => void;
  /** A click on an item that has a type. */
  onOpen: (item: TickerItem) => void;
}

export interface TapeTrack {
  update(items: readonly TickerItem[]): void;
  dispose(): void;
}

interface Cell {
  root: HTMLElement;
  price: HTMLElement;
  change: HTMLElement;
  /** What the cell shows now, so that a tick writes only what differs. */
  shown: { price: string; change: string; changeClass: string };
}

function span(className: string, text: string): HTMLElement {
  const el = document.createElement("span");
  el.className = className;
  // Names come from the service: as text, never as markup.
  el.textContent = text;
  return el;
}

function textsOf(item: TickerItem): Cell["shown"] {
  return {
    price: tickerPriceText(item),
    change: tickerChangeText(item),
    changeClass: `tk-chg ${tickerChangeClass(item)}`,
  };
}

function buildCell(item: TickerItem, index: number): Cell {
  const root = document.createElement("div");
  root.className = item.type === null ? "tk-item" : "tk-item tk-clickable";
  root.dataset.symbol = item.symbol;
  root.dataset.index = String(index);
  const shown = textsOf(item);
  const price = span("tk-price", shown.price);
  const change = span(shown.changeClass, shown.change);
  root.append(span("tk-sym", item.symbol), price, change);
  return { root, price, change, shown };
}

export function createTapeTrack(track: HTMLElement, deps: TapeTrackDeps): TapeTrack {
  let items: readonly TickerItem[] = [];
  let key: string | null = null;
  // Each item twice in a row, so the loop has no seam.
  let cells: Cell[] = [];
  const lastPrice = new Map<string, number>();
  const flashes = new Map<HTMLElement, unknown>();
  let frames: unknown[] = [];

  const stopFlash = (root: HTMLElement) => {
    const timer = flashes.get(root);
    if (timer !== undefined) deps.clearTimeout(timer);
    flashes.delete(root);
    root.classList.remove("flash-up", "flash-down");
  };

  const flash = (root: HTMLElement, up: boolean) => {
    stopFlash(root);
    root.classList.add(up ? "flash-up" : "flash-down");
    flashes.set(
      root,
      deps.setTimeout(() => stopFlash(root), TAPE_FLASH_MS),
    );
  };

  const measure = () => {
    for (const frame of frames) deps.cancelAnimationFrame(frame);
    frames = [
      deps.requestAnimationFrame(() => {
        frames = [
          deps.requestAnimationFrame(() => {
            frames = [];
            track.style.animationDuration = `${track.scrollWidth / 2 / TAPE_SPEED_PX_PER_S}s`;
          }),
        ];
      }),
    ];
  };

  const rebuild = () => {
    for (const root of [...flashes.keys()]) stopFlash(root);
    const fragment = document.createDocumentFragment();
    cells = [];
    for (let copy = 0; copy < 2; copy++) {
      items.forEach((item, index) => {
        const cell = buildCell(item, index);
        cells.push(cell);
        fragment.append(cell.root);
      });
    }
    track.replaceChildren(fragment);
    measure();
  };

  const refresh = () => {
    const count = items.length;
    // Each item's texts once for both copies of the track.
    const texts = items.map(textsOf);
    cells.forEach((cell, position) => {
      const item = items[position % count];
      const shown = texts[position % count];
      if (!item || !shown) return;
      const { price, change, changeClass } = shown;
      if (price !== cell.shown.price) cell.price.textContent = cell.shown.price = price;
      if (change !== cell.shown.change) cell.change.textContent = cell.shown.change = change;
      if (changeClass !== cell.shown.changeClass)
        cell.change.className = cell.shown.changeClass = changeClass;
      const before = lastPrice.get(item.symbol);
      if (before !== undefined && before !== item.price) flash(cell.root, item.price > before);
    });
  };

  const onClick = (event: Event) => {
    const target = event.target instanceof Element ? event.target.closest<HTMLElement>(".tk-item") : null;
    const item = target ? items[Number(target.dataset.index)] : undefined;
    if (item && item.type !== null) deps.onOpen(item);
  };
  track.addEventListener("click", onClick);

  return {
    update(next) {
      items = next;
      const nextKey = next.map((item) => item.symbol).join("|");
      if (nextKey !== key) {
        key = nextKey;
        rebuild();
      } else {
        refresh();
      }
      for (const item of next) lastPrice.set(item.symbol, item.price);
    },
    dispose() {
      track.removeEventListener("click", onClick);
      for (const root of [...flashes.keys()]) stopFlash(root);
      for (const frame of frames) deps.cancelAnimationFrame(frame);
      frames = [];
    },
  };
}
