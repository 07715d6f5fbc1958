const FOCUSABLE = [
  "a[href]",
  "button",
  'input:not([type="hidden"])',
  "select:not([disabled])",
  "textarea:not([disabled])",
  '[tabindex]:not([tabindex="-1"])',
].join(",");

/** The elements of `root` that Tab may reach, in document order. */
export function focusableElements(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(
    (element) =>
      !element.hasAttribute("hidden") &&
      element.getAttribute("aria-hidden") !== "true" &&
      !(element instanceof HTMLButtonElement && element.disabled) &&
      !(element instanceof HTMLInputElement && element.disabled),
  );
}
