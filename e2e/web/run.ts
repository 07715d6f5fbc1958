// Runs the web end-to-end tests (e2e/web/*.e2e.ts) against the web build and the stand-in; the
// harness also makes other runs wait their turn for the fixed ports.
import { dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { runE2eFiles } from "../runFiles";

await runE2eFiles(dirname(fileURLToPath(import.meta.url)), "e2e-web");
