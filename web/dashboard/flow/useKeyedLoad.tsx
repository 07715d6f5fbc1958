// The data of one request key (a symbol, a name with its period): a new key clears what was shown
// and loads; an answer for a key no longer current is dropped; a failure clears the data.
import { type ReactNode, useCallback, useEffect, useState } from "react";
import { ErrorRetry } from "../../foundation/ui";

export interface KeyedLoad<T> {
  data: T | null;
  error: unknown;
  loading: boolean;
  retry: () => void;
}

export function useKeyedLoad<T>(key: string | null, load: (key: string) => Promise<T>): KeyedLoad<T> {
  const [state, setState] = useState<Omit<KeyedLoad<T>, "retry">>({ data: null, error: null, loading: true });
  const [attempt, setAttempt] = useState(0);
  // biome-ignore lint/correctness/useExhaustiveDependencies: the key stands for the request, and `attempt` asks for it again.
  useEffect(() => {
    if (key === null) return;
    let live = true;
    setState({ data: null, error: null, loading: true });
    load(key).then(
      (data) => {
        if (live) setState({ data, error: null, loading: false });
      },
      (error: unknown) => {
        if (live) setState({ data: null, error, loading: false });
      },
    );
    return () => {
      live = false;
    };
  }, [key, attempt]);
  const retry = useCallback(() => setAttempt((n) => n + 1), []);
  return { ...state, retry };
}

/** The data, the shared error panel with its retry, or a skeleton before the first answer. */
export function LoadedBody<T>({
  load,
  children,
  onRetry,
  skeleton,
}: {
  load: KeyedLoad<T>;
  children: (data: T) => ReactNode;
  /** What the error panel's retry does when it is more than loading this key again. */
  onRetry?: () => void;
  skeleton?: ReactNode;
}) {
  if (load.data !== null) return children(load.data);
  if (load.error !== null && !load.loading)
    return <ErrorRetry onRetry={onRetry ?? load.retry} error={load.error} />;
  return skeleton ?? <div className="m-2 h-24 animate-pulse rounded bg-zinc-900" aria-busy="true" />;
}
