// One read of a section's own data: run while enabled and again whenever its key changes or the
// user retries; an answer for a key that is no longer current is dropped.
import { useEffect, useState } from "react";

export type LoadPhase = "idle" | "loading" | "error";

export function useLoaded<T>(enabled: boolean, key: string, load: () => Promise<T>) {
  const [data, setData] = useState<T | null>(null);
  const [phase, setPhase] = useState<LoadPhase>("idle");
  const [attempt, setAttempt] = useState(0);
  // The key names the request; `load` is read with it.
  // biome-ignore lint/correctness/useExhaustiveDependencies: the key and attempt stand for the request.
  useEffect(() => {
    if (!enabled) return;
    let current = true;
    setPhase("loading");
    load().then(
      (value) => {
        if (!current) return;
        setData(value);
        setPhase("idle");
      },
      () => {
        if (current) setPhase("error");
      },
    );
    return () => {
      current = false;
    };
  }, [enabled, key, attempt]);
  return { data, phase, retry: () => setAttempt((n) => n + 1) };
}
