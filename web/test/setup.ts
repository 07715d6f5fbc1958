import { afterEach } from "vitest";

// Files that test no page run in node (their first line says so) and skip the DOM helpers, whose
// import costs more than most of those files' tests.
if (typeof document !== "undefined") {
  await import("@testing-library/jest-dom/vitest");
  const { cleanup } = await import("@testing-library/react");
  afterEach(() => {
    cleanup();
    localStorage.clear();
    sessionStorage.clear();
  });
}
