// Test helper: a real dock (dockview core) in jsdom, with plain elements as panel bodies.
import { createDockview, type DockviewApi } from "dockview-react";

class NoopResizeObserver {
  observe(): void {}
  unobserve(): void {}
  disconnect(): void {}
}

export function installResizeObserver(): void {
  const scope = globalThis as { ResizeObserver?: unknown };
  if (scope.ResizeObserver === undefined) scope.ResizeObserver = NoopResizeObserver;
}

export function createTestDock(width = 1200, height = 800): DockviewApi {
  installResizeObserver();
  const host = document.createElement("div");
  document.body.append(host);
  const api = createDockview(host, {
    createComponent: () => ({ element: document.createElement("div"), init() {} }),
    createTabComponent: () => ({ element: document.createElement("div"), init() {} }),
  });
  api.layout(width, height);
  return api;
}
