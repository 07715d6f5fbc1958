// Runs every *.e2e.ts file of one folder with node's test runner, each file in a process of its own
// and, where e2e/isolated.sh can make one, a network namespace of its own: files that listen on the
// fixed loopback ports can then run side by side when there are cores for it. Side by side, each
// file's output is printed whole as it ends; one at a time, as it comes.
import { spawn, spawnSync } from "node:child_process";
import { readdirSync } from "node:fs";
import { availableParallelism } from "node:os";
import { basename, join, resolve } from "node:path";

const ISOLATED = resolve(import.meta.dirname, "isolated.sh");

/** Whether each file can get a network namespace of its own (the probe isolated.sh makes). */
function canIsolate(): boolean {
  return spawnSync("unshare", ["--net", "ip", "link", "set", "lo", "up"], { stdio: "ignore" }).status === 0;
}

/**
 * How many files run at once: one per four cores (a file's browser or program, its stand-in and the
 * other tier beside it keep about that many busy), and one where files would share the ports.
 */
export function fileConcurrency(cores: number, isolated: boolean): number {
  return isolated ? Math.max(1, Math.floor(cores / 4)) : 1;
}

interface FileResult {
  file: string;
  code: number;
  seconds: number;
}

function runFile(file: string, live: boolean): Promise<FileResult> {
  const started = Date.now();
  const child = spawn(
    "bash",
    [ISOLATED, process.execPath, "--import", "tsx", "--test", "--test-reporter=spec", file],
    { stdio: live ? "inherit" : ["ignore", "pipe", "pipe"], env: process.env },
  );
  const output: Buffer[] = [];
  child.stdout?.on("data", (chunk: Buffer) => output.push(chunk));
  child.stderr?.on("data", (chunk: Buffer) => output.push(chunk));
  return new Promise((done) => {
    child.on("close", (exitCode, signal) => {
      if (!live) process.stdout.write(Buffer.concat(output));
      done({ file, code: exitCode ?? (signal ? 1 : 0), seconds: (Date.now() - started) / 1000 });
    });
  });
}

/**
 * Runs the folder's files, or only those named on the command line (by file name, with or without
 * ".e2e.ts", or by path).
 */
export async function runE2eFiles(
  dir: string,
  tag: string,
  only: string[] = process.argv.slice(2),
): Promise<never> {
  const all = readdirSync(dir)
    .filter((name) => name.endsWith(".e2e.ts"))
    .sort();
  const wanted = only.map((arg) => basename(arg).replace(/(\.e2e)?\.ts$/, ""));
  const unknown = wanted.filter((name) => !all.includes(`${name}.e2e.ts`));
  if (unknown.length > 0) {
    console.error(`[${tag}] no such file in ${dir}: ${unknown.join(", ")}`);
    process.exit(1);
  }
  const files = all
    .filter((name) => wanted.length === 0 || wanted.includes(name.replace(/\.e2e\.ts$/, "")))
    .map((name) => join(dir, name));
  if (files.length === 0) {
    console.error(`[${tag}] no *.e2e.ts files in ${dir}`);
    process.exit(1);
  }
  const jobs = Math.min(files.length, fileConcurrency(availableParallelism(), canIsolate()));
  console.log(`[${tag}] ${files.length} files, ${jobs} at a time`);
  const started = Date.now();
  const queue = [...files];
  const results: FileResult[] = [];
  await Promise.all(
    Array.from({ length: jobs }, async () => {
      for (let file = queue.shift(); file !== undefined; file = queue.shift()) {
        const result = await runFile(file, jobs === 1);
        results.push(result);
        const verdict = result.code === 0 ? "passed" : `FAILED (exit ${result.code})`;
        console.log(`[${tag}] ${basename(file)} ${verdict} in ${result.seconds.toFixed(1)} s`);
      }
    }),
  );
  const failed = results.filter((result) => result.code !== 0).map((result) => basename(result.file));
  const total = ((Date.now() - started) / 1000).toFixed(1);
  console.log(
    failed.length === 0
      ? `[${tag}] all ${files.length} files passed in ${total} s`
      : `[${tag}] ${failed.length} of ${files.length} files failed in ${total} s: ${failed.join(", ")}`,
  );
  process.exit(failed.length === 0 ? 0 : 1);
}
