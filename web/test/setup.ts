import { afterEach, beforeAll, vi } from "vitest";

// Files that test no page run in node (their first line says so) and skip the DOM helpers, whose
// import costs more than most of those files' tests. A page test sees every language's texts at
// once; the page itself loads them on demand (a node test that needs them loads them itself).
if (typeof document !== "undefined") {
  const { loadAllDictionaries } = await import("./dictionaries");
  await loadAllDictionaries();
  await import("@testing-library/jest-dom/vitest");
  const { cleanup } = await import("@testing-library/react");
  const { useLocaleStore } = await import("../foundation/i18n/localeStore");
  afterEach(() => {
    cleanup();
    localStorage.clear();
    sessionStorage.clear();
  });

  // The shared project runs its files one after another on one page with one set of modules: each
  // file starts from the page, the clock and the language that a page of its own would have.
  const root = document.documentElement;
  const store = globalThis as { __zuvoFreshRoot?: [string, string][] };
  if (!store.__zuvoFreshRoot) {
    store.__zuvoFreshRoot = [...root.attributes].map((attribute) => [attribute.name, attribute.value]);
  }
  const fresh = store.__zuvoFreshRoot;
  beforeAll(() => {
    vi.useRealTimers();
    cleanup();
    document.head.replaceChildren();
    document.body.replaceChildren();
    for (const name of root.getAttributeNames()) root.removeAttribute(name);
    for (const [name, value] of fresh) root.setAttribute(name, value);
    for (const name of document.body.getAttributeNames()) document.body.removeAttribute(name);
    localStorage.clear();
    sessionStorage.clear();
    useLocaleStore.setState(useLocaleStore.getInitialState(), true);
  });
}
