// The left rail of the workspace: the explorer column, loaded from its own code chunk while the rail
// is shown; it unmounts (and its timers end) when the rail is folded.
import { lazy, Suspense } from "react";
import { loadWithReloadOnce } from "../foundation/boot";
import { ErrorBoundary } from "../foundation/errors";
import { useLayoutStore } from "../workspace";

const BrowserPanel = lazy(() =>
  loadWithReloadOnce(() => import("./explorer/BrowserPanel").then((m) => ({ default: m.BrowserPanel })), {
    module: "explorer",
  }),
);

export function ExplorerRail() {
  const collapsed = useLayoutStore((s) => s.sidebarCollapsed);
  const width = useLayoutStore((s) => s.sidebarWidth);
  if (collapsed) return null;
  return (
    <aside
      data-testid="explorer-rail"
      className="min-h-0 shrink-0 border-r border-stone-800"
      style={{ width }}
    >
      <ErrorBoundary scope="explorer">
        <Suspense fallback={null}>
          <BrowserPanel />
        </Suspense>
      </ErrorBoundary>
    </aside>
  );
}
