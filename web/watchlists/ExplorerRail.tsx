// The explorer column's content, loaded from its own code chunk while the rail is shown; it unmounts
// (and its timers end) when the rail is folded. The workspace frame lays the column out.
import { lazy, Suspense } from "react";
import { loadWithReloadOnce } from "../foundation/boot";
import { ErrorBoundary } from "../foundation/errors";
import { ExplorerSkeleton } from "../workspace/rails/ExplorerSkeleton";

const BrowserPanel = lazy(() =>
  loadWithReloadOnce(() => import("./explorer/BrowserPanel").then((m) => ({ default: m.BrowserPanel })), {
    module: "explorer",
  }),
);

export function ExplorerRail() {
  return (
    <ErrorBoundary scope="explorer">
      <Suspense fallback={<ExplorerSkeleton />}>
        <BrowserPanel />
      </Suspense>
    </ErrorBoundary>
  );
}
