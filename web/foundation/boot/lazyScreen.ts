// A screen in a chunk of its own: asked for once the boot screen has painted (evaluating a large
// chunk earlier would hold that paint back), and shown only together with the texts of the
// current language, so it never flashes its English fallback.
import { type ComponentType, type LazyExoticComponent, lazy } from "react";
import { getLocale, loadDictionaries } from "../i18n";
import { afterFirstPaint } from "./firstPaint";
import { loadWithReloadOnce } from "./reloadOnce";

export interface LazyScreenOptions {
  /** Stable across deployments: names the module whose failed load reloads the page once. */
  module: string;
  /** Settles when the chunk may be asked for (default: after the first paint). */
  whenPainted?: () => Promise<void>;
}

export function lazyScreen<M>(
  load: () => Promise<M>,
  pick: (module: M) => ComponentType,
  { module, whenPainted = afterFirstPaint }: LazyScreenOptions,
): LazyExoticComponent<ComponentType> {
  return lazy(() =>
    loadWithReloadOnce(
      async () => {
        await whenPainted();
        const [loaded] = await Promise.all([load(), loadDictionaries(getLocale())]);
        return { default: pick(loaded) };
      },
      { module },
    ),
  );
}
