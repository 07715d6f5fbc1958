// Dock panels loaded from their own code chunks. A chunk that fails to load after a new deployment
// reloads the page once (the boot helper's rule); any other failure reaches the panel's error boundary.
import type { IDockviewPanelProps } from "dockview-react";
import { type ComponentType, lazy, Suspense } from "react";
import { loadWithReloadOnce } from "../../foundation/boot";
import { ErrorBoundary } from "../../foundation/errors";
import { type TranslationKey, useT } from "../../foundation/i18n";

export type PanelComponent = ComponentType<IDockviewPanelProps>;

/** The body of a panel whose code is still on its way: a pulsing skeleton named by its label. */
export function PanelLoading({ label }: { label: string }) {
  return (
    // biome-ignore lint/a11y/useSemanticElements: a loading announcement, not a form output.
    <div role="status" aria-label={label} className="flex h-full w-full flex-col gap-3 p-4">
      <div className="h-5 w-40 animate-pulse rounded bg-stone-800" />
      <div className="grid grid-cols-3 gap-3">
        {[0, 1, 2, 3, 4, 5].map((index) => (
          <div
            key={index}
            className="h-28 animate-pulse rounded bg-stone-900"
            style={{ animationDelay: `${index * 80}ms` }}
          />
        ))}
      </div>
      <span className="sr-only">{label}</span>
    </div>
  );
}

/**
 * A panel component whose module is loaded on first render, shown inside a suspense boundary with the
 * loading body labelled by `labelKey` (a translation key), and guarded by an error boundary of its own.
 */
export function lazyPanel(
  load: () => Promise<{ default: PanelComponent }>,
  labelKey: TranslationKey,
  scope: string,
): PanelComponent {
  const Loaded = lazy(() => loadWithReloadOnce(load, { module: scope }));
  function LazyPanel(props: IDockviewPanelProps) {
    const t = useT();
    return (
      <ErrorBoundary scope={scope}>
        <Suspense fallback={<PanelLoading label={t(labelKey)} />}>
          <Loaded {...props} />
        </Suspense>
      </ErrorBoundary>
    );
  }
  LazyPanel.displayName = `LazyPanel(${scope})`;
  return LazyPanel;
}
