import { readdirSync, readFileSync } from "node:fs";
import { availableParallelism } from "node:os";
import { join, relative, resolve } from "node:path";
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { defineConfig, type TestProjectInlineConfiguration } from "vitest/config";
import { messagingWorkerPlugin } from "./web/alerts/push/messagingWorkerBuild";
import { chunkGroups, pageShellPlugin } from "./web/foundation/boot/pageShellBuild";

const here = import.meta.dirname;

/** Every unit-test file, as a path from the repository root. */
function unitTestFiles(): string[] {
  const found: string[] = [];
  const walk = (dir: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) {
        if (entry.name !== "node_modules") walk(path);
      } else if (/\.test\.tsx?$/.test(entry.name)) found.push(relative(here, path));
    }
  };
  for (const dir of ["web", "standin"]) walk(resolve(here, dir));
  return found.sort();
}

/**
 * Files that replace modules or globals for their own tests (vi.mock and the like) or put the API
 * client's module state back to its start (which drops what other modules registered on import)
 * need modules of their own, as does any file that says `// @vitest-isolate`. Every other file
 * shares its worker's modules and page with the files before it, which saves most of a small file's
 * run time; the test set-up gives each such file a fresh start of the state it could leave. The
 * shared files are grouped by environment, so that a worker keeps one page for all of its files.
 */
const NEEDS_OWN_MODULES =
  /\bvi\.(mock|doMock|unmock|doUnmock|stubGlobal|stubEnv|resetModules)\(|\bresetApiStateForTests\(|@vitest-isolate\b/;
const RUNS_IN_NODE = /^\/\/ @vitest-environment node\b/;
function unitTestProjects(): TestProjectInlineConfiguration[] {
  const isolated: string[] = [];
  const sharedPage: string[] = [];
  const sharedNode: string[] = [];
  for (const file of unitTestFiles()) {
    const text = readFileSync(resolve(here, file), "utf8");
    (NEEDS_OWN_MODULES.test(text) ? isolated : RUNS_IN_NODE.test(text) ? sharedNode : sharedPage).push(file);
  }
  // Benchmarks run once, each file on its own.
  const noBenchmarks = { include: [] };
  return [
    { extends: true, test: { name: "page", include: sharedPage, isolate: false, benchmark: noBenchmarks } },
    {
      extends: true,
      test: {
        name: "node",
        include: sharedNode,
        isolate: false,
        environment: "node",
        benchmark: noBenchmarks,
      },
    },
    { extends: true, test: { name: "isolated", include: isolated } },
  ];
}

// One set of deployment settings feeds both halves (the native context generator reads the same file).
const configuration = process.env.ZUVO_CONFIG ?? "local";
const readSettings = (name: string) =>
  JSON.parse(readFileSync(resolve(here, "config/settings", `${name}.json`), "utf8"));
const settings = readSettings(configuration);
const productionSettings = readSettings("production");

export default defineConfig(({ mode }) => {
  const web = mode === "web";
  const buildConfig = {
    API_URL: settings.API_URL,
    APP_VERSION: "1.1.23",
    CONTACT_EMAIL: settings.CONTACT_EMAIL,
    // The desktop build names no distribution of its own here: the page derives it from the platform
    // it runs on ("unknown" on Linux, where no installer kind of the list applies).
    DISTRIBUTION: web ? "web" : "unknown",
    FIREBASE_API_KEY: settings.FIREBASE_API_KEY,
    GOOGLE_AUTHORIZE_URL: settings.GOOGLE_AUTHORIZE_URL,
    GOOGLE_CLIENT_ID: settings.GOOGLE_CLIENT_ID,
    APPLE_AUTHORIZE_URL: settings.APPLE_AUTHORIZE_URL,
    APPLE_CLIENT_ID: settings.APPLE_CLIENT_ID,
    FIREBASE_APP_ID: settings.FIREBASE_APP_ID,
    FIREBASE_AUTH_DOMAIN: settings.FIREBASE_AUTH_DOMAIN,
    FIREBASE_MEASUREMENT_ID: settings.FIREBASE_MEASUREMENT_ID,
    FIREBASE_MESSAGING_SENDER_ID: settings.FIREBASE_MESSAGING_SENDER_ID,
    FIREBASE_PROJECT_ID: settings.FIREBASE_PROJECT_ID,
    FIREBASE_STORAGE_BUCKET: settings.FIREBASE_STORAGE_BUCKET,
    FIREBASE_VAPID_KEY: settings.FIREBASE_VAPID_KEY,
    GIT_COMMIT_SHA: "",
    ONBOARDING_FIRST: "true",
    PREDICTION_EVENT_BASE: settings.PREDICTION_EVENT_BASE,
    SENTRY_DSN: settings.SENTRY_DSN,
    // The desktop build falls back to the maker's own project when its configuration names none.
    SENTRY_BUILTIN_DSN: productionSettings.SENTRY_DSN,
    POSTHOG_HOST: settings.POSTHOG_HOST,
    POSTHOG_ASSET_HOST: settings.POSTHOG_ASSET_HOST,
    POSTHOG_BUILTIN_KEY: settings.POSTHOG_KEY,
    ...(process.env.POSTHOG_KEY ? { POSTHOG_KEY: process.env.POSTHOG_KEY } : {}),
    SENTRY_ENV: "production",
    SENTRY_RELEASE: "zuvo-terminal@1.1.23",
    TRADINGVIEW_SCRIPT_HOST: settings.TRADINGVIEW_SCRIPT_HOST,
    TRADINGVIEW_FRAME_SOURCES: settings.TRADINGVIEW_FRAME_SOURCES.join(" "),
    // Only the web build is built for a channel.
    ...(web ? { DISTRIBUTION_CHANNEL: "web" } : {}),
  };
  return {
    root: resolve(here, "web"),
    publicDir: resolve(here, "web/public"),
    base: "/",
    plugins: [
      react(),
      tailwindcss(),
      pageShellPlugin({ preloadStylesheets: web }),
      messagingWorkerPlugin(settings),
    ],
    define: { __ZUVO_BUILD_CONFIG__: JSON.stringify(buildConfig) },
    build: {
      outDir: resolve(here, web ? "dist-web" : "dist"),
      emptyOutDir: true,
      sourcemap: false,
      rolldownOptions: {
        output: {
          codeSplitting: { groups: chunkGroups() },
        },
      },
    },
    test: {
      root: here,
      projects: unitTestProjects(),
      // One worker a core: the default leaves one core to the runner, which on two cores halves the run.
      maxWorkers: availableParallelism(),
      // A page (jsdom) unless the file's first line asks for node (`// @vitest-environment node`):
      // a file that tests no page saves the page's set-up.
      environment: "jsdom",
      globals: true,
      setupFiles: [resolve(here, "web/test/setup.ts")],
      restoreMocks: true,
      // CI may be a loaded 2-core machine: a test's limit guards against hangs, not against slowness.
      testTimeout: 20_000,
      hookTimeout: 60_000,
    },
  };
});
