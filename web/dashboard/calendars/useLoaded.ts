// A calendar widget's load: at mount and on each reload; a failure keeps what was shown before,
// and an answer that arrives after the widget is gone or after a newer load is dropped.
import { useCallback, useEffect, useRef, useState } from "react";

export interface Loaded<T> {
  data: T | null;
  loading: boolean;
  failed: boolean;
  /** What the last load failed with (null after a success), for a message that depends on it. */
  error: unknown;
  reload: () => void;
}

export function useLoaded<T>(load: () => Promise<T>): Loaded<T> {
  const [state, setState] = useState<Omit<Loaded<T>, "reload">>({
    data: null,
    loading: true,
    failed: false,
    error: null,
  });
  const generation = useRef(0);
  const reload = useCallback(() => {
    const mine = ++generation.current;
    setState((previous) => ({ ...previous, loading: true }));
    load().then(
      (data) => {
        if (mine === generation.current) setState({ data, loading: false, failed: false, error: null });
      },
      (error: unknown) => {
        if (mine === generation.current)
          setState((previous) => ({ ...previous, loading: false, failed: true, error }));
      },
    );
  }, [load]);
  useEffect(() => {
    reload();
    return () => {
      generation.current += 1;
    };
  }, [reload]);
  return { ...state, reload };
}
