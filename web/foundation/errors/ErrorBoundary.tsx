import { Component, type ErrorInfo, type ReactNode, useEffect } from "react";
import { reportError } from "../../telemetry/errorReports";
import { getLocale, loadDictionaries, useT } from "../i18n";

export interface ErrorBoundaryProps {
  /** Names the guarded area ("root", a panel id); tags the crash report. */
  scope?: string;
  /** Shown instead of the default box while the error state lasts. */
  fallback?: ReactNode;
  children?: ReactNode;
}

interface ErrorBoundaryState {
  error: unknown;
  failed: boolean;
}

function DefaultFallback({ onRetry }: { onRetry: () => void }) {
  const t = useT();
  // The root's box may show before any screen has loaded the texts; it asks for them itself.
  useEffect(() => {
    loadDictionaries(getLocale()).catch((error: unknown) => console.warn("[i18n] texts not loaded", error));
  }, []);
  return (
    <div
      role="alert"
      className="m-2 flex flex-col items-center gap-2 rounded border border-zinc-800 p-3 text-xs text-zinc-400"
    >
      <span>{t("system.widgetError")}</span>
      <button
        type="button"
        onClick={onRetry}
        className="rounded border border-zinc-700 px-2 py-1 text-zinc-200 hover:bg-zinc-800"
      >
        {t("system.retry")}
      </button>
    </div>
  );
}

/** Keeps a render failure inside its part of the screen. Event-handler and promise failures pass. */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  override state: ErrorBoundaryState = { error: null, failed: false };

  static getDerivedStateFromError(error: unknown): ErrorBoundaryState {
    return { error, failed: true };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error("[ErrorBoundary]", error, info.componentStack);
    reportError(error, { boundary: this.props.scope }, { react: { componentStack: info.componentStack } });
  }

  private readonly retry = () => {
    this.setState({ error: null, failed: false });
  };

  override render(): ReactNode {
    if (!this.state.failed) return this.props.children;
    return this.props.fallback ?? <DefaultFallback onRetry={this.retry} />;
  }
}
