// Runs every *.e2e.ts file of one folder, one file at a time, with node's test runner (the
// stand-in's port and the web origin are fixed, and each desktop file starts its own display).
import { spawn } from "node:child_process";
import { readdirSync } from "node:fs";
import { join } from "node:path";

export async function runE2eFiles(dir: string, tag: string): Promise<never> {
  const files = readdirSync(dir)
    .filter((name) => name.endsWith(".e2e.ts"))
    .sort()
    .map((name) => join(dir, name));
  if (files.length === 0) {
    console.error(`[${tag}] no *.e2e.ts files in ${dir}`);
    process.exit(1);
  }
  const child = spawn(
    process.execPath,
    ["--import", "tsx", "--test", "--test-concurrency=1", "--test-reporter=spec", ...files],
    { stdio: "inherit", env: process.env },
  );
  const code: number = await new Promise((resolveExit) => {
    child.on("exit", (exitCode, signal) => resolveExit(exitCode ?? (signal ? 1 : 0)));
  });
  process.exit(code);
}
