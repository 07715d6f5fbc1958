// Open dialogs in the order they opened, and the page scroll lock they share: only the top
// dialog answers keys, and the body scrolls again only once the last one has closed.
const openDialogs: string[] = [];
let savedOverflow: string | null = null;

export function pushDialog(id: string): void {
  if (openDialogs.length === 0) {
    savedOverflow = document.body.style.overflow;
    document.body.style.overflow = "hidden";
  }
  openDialogs.push(id);
}

export function removeDialog(id: string): void {
  const index = openDialogs.lastIndexOf(id);
  if (index === -1) return;
  openDialogs.splice(index, 1);
  if (openDialogs.length === 0) {
    document.body.style.overflow = savedOverflow ?? "";
    savedOverflow = null;
  }
}

export function isTopDialog(id: string): boolean {
  return openDialogs.length > 0 && openDialogs[openDialogs.length - 1] === id;
}

/** How many shared dialogs are open. */
export function openDialogCount(): number {
  return openDialogs.length;
}
