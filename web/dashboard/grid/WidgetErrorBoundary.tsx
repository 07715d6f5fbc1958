// Keeps a failing widget inside its cell: the rest of the dashboard keeps working, and the box
// offers a retry and a prefilled issue report.
import { AlertTriangle } from "lucide-react";
import { Component, type ErrorInfo, type ReactNode } from "react";
import { type TranslateFn, useT } from "../../foundation/i18n";
import { openUrl } from "../../shell/opener";
import { crashReportUrl, cutText, DEFAULT_ISSUE_URL } from "./crashReport";

export interface WidgetErrorBoundaryProps {
  widgetName: string;
  onRetry?: () => void;
  issueUrl?: string;
  children?: ReactNode;
}

/** A thrown value that is not an error, kept beside the error made from it. */
export class NonErrorThrown extends Error {
  constructor(readonly raw: unknown) {
    super(`Non-Error thrown: ${safeJson(raw)}`);
    this.name = "NonErrorThrown";
  }
}

function safeJson(value: unknown): string {
  try {
    return JSON.stringify(value) ?? String(value);
  } catch {
    return String(value);
  }
}

export function asError(thrown: unknown): Error {
  if (thrown instanceof Error) return thrown;
  if (typeof thrown === "string") return new Error(thrown);
  return new NonErrorThrown(thrown);
}

interface State {
  error: Error | null;
  componentStack: string | undefined;
}

interface InnerProps extends WidgetErrorBoundaryProps {
  t: TranslateFn;
}

class Boundary extends Component<InnerProps, State> {
  override state: State = { error: null, componentStack: undefined };

  static getDerivedStateFromError(thrown: unknown): Partial<State> {
    return { error: asError(thrown) };
  }

  override componentDidCatch(thrown: unknown, info: ErrorInfo): void {
    const componentStack = info.componentStack ?? undefined;
    this.setState({ componentStack });
    console.error(
      `[WidgetErrorBoundary] Widget "${this.props.widgetName}" crashed:`,
      asError(thrown),
      componentStack,
    );
  }

  private readonly retry = () => {
    try {
      this.props.onRetry?.();
    } catch (error) {
      console.error(`[WidgetErrorBoundary] onRetry for "${this.props.widgetName}" threw:`, error);
    }
    this.setState({ error: null, componentStack: undefined });
  };

  private readonly report = () => {
    const { error, componentStack } = this.state;
    const url = crashReportUrl(this.props.issueUrl ?? DEFAULT_ISSUE_URL, {
      widgetName: this.props.widgetName,
      message: error?.message ?? "",
      stack: error?.stack,
      componentStack,
      userAgent: typeof navigator === "undefined" ? "" : navigator.userAgent,
    });
    openUrl(url).catch((failure: unknown) => {
      console.error("[WidgetErrorBoundary] report could not be opened:", failure);
    });
  };

  override render(): ReactNode {
    const { error } = this.state;
    if (!error) return this.props.children;
    const { t, widgetName } = this.props;
    return (
      <div
        role="alert"
        data-widget-error="true"
        className="flex h-full flex-col items-center justify-center gap-2 p-3 text-center text-xs text-zinc-400"
      >
        <AlertTriangle size={18} className="text-amber-400" aria-hidden="true" />
        <p className="font-medium text-zinc-200">{t("g8.widgetCrashed", { name: widgetName })}</p>
        <p className="break-words">{error.message ? cutText(error.message, 200) : t("g8.unknownError")}</p>
        <div className="flex gap-2">
          <button
            type="button"
            onClick={this.retry}
            className="rounded border border-zinc-700 px-2 py-1 text-zinc-200 hover:bg-zinc-800"
          >
            {t("g8.retry")}
          </button>
          <button
            type="button"
            onClick={this.report}
            className="rounded border border-zinc-700 px-2 py-1 text-zinc-200 hover:bg-zinc-800"
          >
            {t("g8.report")}
          </button>
        </div>
      </div>
    );
  }
}

/** The boundary with the texts of the current language; a language change re-renders the box. */
export function WidgetErrorBoundary(props: WidgetErrorBoundaryProps) {
  const t = useT();
  return <Boundary {...props} t={t} />;
}
