// Build-time generator of "/firebase-messaging-sw.js": the messaging configuration of the build
// settings, the page's own alert-push rules compiled to plain script, then the worker's handlers.
// The SDK's compatibility scripts it loads are served beside it from the pinned package.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, resolve } from "node:path";
import ts from "typescript";
import type { Plugin } from "vite";

export const MESSAGING_WORKER_FILE = "firebase-messaging-sw.js";
export const MESSAGING_COMPAT_FILES = ["firebase-app-compat.js", "firebase-messaging-compat.js"] as const;

/** The settings the worker's configuration is made from (the page reads the same ones). */
export interface MessagingSettings {
  FIREBASE_API_KEY: string;
  FIREBASE_AUTH_DOMAIN: string;
  FIREBASE_PROJECT_ID: string;
  FIREBASE_STORAGE_BUCKET: string;
  FIREBASE_MESSAGING_SENDER_ID: string;
  FIREBASE_APP_ID: string;
}

const here = import.meta.dirname;

/** The alert-push rules as plain script statements (no module syntax). */
export function alertPushRulesScript(): string {
  const source = readFileSync(resolve(here, "alertPush.ts"), "utf8");
  if (/^\s*import\s/m.test(source))
    throw new Error("alertPush.ts must import nothing: it runs in the worker too");
  const { outputText } = ts.transpileModule(source, {
    compilerOptions: { target: ts.ScriptTarget.ES2022, module: ts.ModuleKind.ESNext, removeComments: true },
  });
  return outputText
    .replace(/^export\s+(?=(?:async\s+)?function|const|let|class)/gm, "")
    .replace(/^export\s*\{\s*\};?\s*$/gm, "")
    .trim();
}

export function messagingWorkerSource(settings: MessagingSettings): string {
  const config = {
    apiKey: settings.FIREBASE_API_KEY,
    authDomain: settings.FIREBASE_AUTH_DOMAIN,
    projectId: settings.FIREBASE_PROJECT_ID,
    storageBucket: settings.FIREBASE_STORAGE_BUCKET,
    messagingSenderId: settings.FIREBASE_MESSAGING_SENDER_ID,
    appId: settings.FIREBASE_APP_ID,
  };
  const body = readFileSync(resolve(here, "messagingWorkerBody.js"), "utf8");
  // One function scope, so that the worker that imports this file keeps its own names.
  return [
    "// Generated at build time from the build settings; do not edit.",
    '"use strict";',
    "(() => {",
    `const MESSAGING_CONFIG = Object.freeze(${JSON.stringify(config)});`,
    alertPushRulesScript(),
    body,
    "})();",
    "",
  ].join("\n");
}

/** Where the pinned package keeps one of the compatibility scripts. */
export function messagingCompatPath(file: (typeof MESSAGING_COMPAT_FILES)[number]): string {
  const require = createRequire(import.meta.url);
  return resolve(dirname(require.resolve("firebase-compat-sw/package.json")), file);
}

/** Emits the worker and the compatibility scripts into the build, and serves them in development. */
export function messagingWorkerPlugin(settings: MessagingSettings): Plugin {
  const files = (): Map<string, string> =>
    new Map<string, string>([
      [MESSAGING_WORKER_FILE, messagingWorkerSource(settings)],
      ...MESSAGING_COMPAT_FILES.map(
        (file) => [file, readFileSync(messagingCompatPath(file), "utf8")] as const,
      ),
    ]);
  return {
    name: "zuvo-messaging-worker",
    generateBundle() {
      for (const [fileName, source] of files()) this.emitFile({ type: "asset", fileName, source });
    },
    configureServer(server) {
      const served = new Set<string>([MESSAGING_WORKER_FILE, ...MESSAGING_COMPAT_FILES]);
      server.middlewares.use((request, response, next) => {
        const name = (request.url ?? "").split("?")[0]?.replace(/^\//, "") ?? "";
        // Every module request passes here: only the worker's own files are built, on request.
        if (!served.has(name)) return next();
        const source = files().get(name);
        if (source === undefined) return next();
        response.setHeader("Content-Type", "text/javascript; charset=utf-8");
        response.end(source);
      });
    },
  };
}
