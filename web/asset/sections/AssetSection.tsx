// The wrapper of a data section: its content once there is data, the placeholder while it loads,
// and the section fallback when the load failed or has lasted too long without data.
import { lazy, type ReactNode, Suspense, useEffect, useState } from "react";

const SectionFallback = lazy(() => import("./SectionFallback"));

/** How long a load may run without data before the fallback shows. */
export const SECTION_TIMEOUT_MS = 10_000;

export interface AssetSectionProps {
  loading: boolean;
  data: unknown;
  error?: boolean;
  placeholder?: ReactNode;
  /** Names the section in its fallback line. */
  label: string;
  onRetry?: () => void;
  timeoutMs?: number;
  hideFallback?: boolean;
  children: ReactNode;
}

/** Data is present when it is not null and, for a list, not empty. */
export const hasSectionData = (data: unknown) =>
  data !== null && data !== undefined && (!Array.isArray(data) || data.length > 0);

export function AssetSection(props: AssetSectionProps) {
  const { loading, data, error, placeholder, label, onRetry, hideFallback } = props;
  const timeoutMs = props.timeoutMs ?? SECTION_TIMEOUT_MS;
  const present = hasSectionData(data);
  const [timedOut, setTimedOut] = useState(false);
  useEffect(() => {
    setTimedOut(false);
    if (!loading || present) return;
    const timer = setTimeout(() => setTimedOut(true), timeoutMs);
    return () => clearTimeout(timer);
  }, [loading, present, timeoutMs]);

  if (present) return <>{props.children}</>;
  const fallback = (
    <Suspense fallback={null}>
      <SectionFallback label={label} {...(onRetry ? { onRetry } : {})} hidden={hideFallback === true} />
    </Suspense>
  );
  if (loading) return timedOut && !hideFallback ? fallback : (placeholder ?? null);
  return error ? fallback : null;
}
