// Runs the desktop end-to-end tests (e2e/desktop/*.e2e.ts) against the built executable
// (build/zuvo-terminal, or ZUVO_EXE). Each test file starts its own Xvfb and WebKitWebDriver.
import { existsSync } from "node:fs";
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { runE2eFiles } from "../runFiles";
import { executable } from "./harness";

if (!existsSync(executable)) {
  console.error(`[e2e-desktop] no executable at ${executable}`);
  process.exit(1);
}
await runE2eFiles(dirname(fileURLToPath(import.meta.url)), "e2e-desktop");
