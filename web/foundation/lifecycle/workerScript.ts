// Which service worker belongs at "/": the web build's own worker (which loads the push handlers
// into itself), or, in every other build, the push-messaging worker alone.

export const WEB_WORKER_SCRIPT = "zuvo-sw.js";
export const MESSAGING_WORKER_SCRIPT = "firebase-messaging-sw.js";

export interface WorkerScriptChoice {
  /** The registration already at "/" runs that script. */
  reuse: boolean;
  script: string;
}

export function chooseWorkerScript(facts: {
  isWeb: boolean;
  existingScriptUrl: string | null | undefined;
}): WorkerScriptChoice {
  const script = facts.isWeb ? WEB_WORKER_SCRIPT : MESSAGING_WORKER_SCRIPT;
  return { reuse: (facts.existingScriptUrl ?? "").includes(script), script };
}
