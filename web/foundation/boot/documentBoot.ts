// The document carries the boot screen's waiting form, drawn by the document's own rules, so the
// window's first frame needs no script and no stylesheet. The page's stylesheet is fetched from the
// entry's start as a sheet for print, which holds back no frame, and applied once that frame has
// rendered; the modules that boot the page are evaluated then. Evaluated at once, they held the
// first frame back until the whole boot graph had run; so did the stylesheet, linked as it was.
import { afterFirstPaint, nextPaint } from "./firstPaint";
import { loadWithReloadOnce, type ReloadOnceEnvironment } from "./reloadOnce";

/** Marks the document's own boot screen, hidden by the document's rules once the root has content. */
export const DOCUMENT_BOOT_SCREEN = "data-boot-screen";

/**
 * The longest wait for the page's stylesheet: the page then boots without it rather than not at
 * all, and it applies when it comes.
 */
export const STYLESHEET_WAIT_MS = 10_000;

/**
 * Fetches a stylesheet as a sheet for print, which holds back no frame; settles with its link once
 * it has loaded or failed (a warning says so), or after `waitMs`.
 */
function fetchStylesheet(href: string, waitMs = STYLESHEET_WAIT_MS): Promise<HTMLLinkElement> {
  const link = document.createElement("link");
  link.rel = "stylesheet";
  link.media = "print";
  link.crossOrigin = "";
  link.href = href;
  const settled = new Promise<HTMLLinkElement>((settle) => {
    const done = () => {
      clearTimeout(timer);
      settle(link);
    };
    const timer = setTimeout(done, waitMs);
    link.addEventListener("load", done, { once: true });
    link.addEventListener(
      "error",
      () => {
        console.warn("[boot] the page's stylesheet did not load", href);
        done();
      },
      { once: true },
    );
  });
  document.head.append(link);
  return settled;
}

const removeDocumentBootScreen = () => document.querySelector(`[${DOCUMENT_BOOT_SCREEN}]`)?.remove();

export interface DocumentBootOptions {
  /** The page's stylesheet, applied before the boot modules are evaluated. */
  stylesheet?: string;
  /** Settles once the document's frame has rendered (default: the page's first paint). */
  whenPainted?: () => Promise<void>;
  reload?: ReloadOnceEnvironment;
}

/**
 * Loads the page's boot modules after the first frame (at once on a hidden page), once the page's
 * stylesheet applies; what waits for the first paint after them goes on at once, the boot screen
 * being on screen already. A failed fetch reloads the page once, as for any lazily loaded module; a
 * load that fails for good takes the document's boot screen down, which would otherwise wait for a
 * page that never comes.
 */
export async function bootAfterDocumentPaint(
  load: () => Promise<unknown>,
  { stylesheet, whenPainted = afterFirstPaint, reload }: DocumentBootOptions = {},
): Promise<void> {
  const styled = stylesheet === undefined ? null : fetchStylesheet(stylesheet);
  try {
    await loadWithReloadOnce(
      async () => {
        await whenPainted();
        // Applied before the first frame, it would have held that frame back for its rules.
        const link = await styled;
        if (link) link.media = "all";
        return load();
      },
      { module: "page" },
      reload,
    );
  } catch (error) {
    removeDocumentBootScreen();
    console.error("[boot] the page could not start", error);
  }
}

/**
 * Removes the document's boot screen, hidden since the page's first render, once a frame has
 * rendered after that render. Removed at once, it waited for the painting of its own first frame
 * to end: with a software renderer, that frame's set-up took about 100 ms.
 */
export async function retireDocumentBootScreen(nextFrame: () => Promise<void> = nextPaint): Promise<void> {
  await nextFrame();
  removeDocumentBootScreen();
}
