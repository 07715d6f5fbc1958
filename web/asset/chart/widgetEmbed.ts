// Puts the chart widget into a container and tells when it is up: on its first message from the
// widget's own origin, or once a frame shows up in the container (looked for every 500 ms, at
// most 12 times, after the script loaded). 12 s after the script loaded without either, it has
// timed out. A script that fails to load fails the embed. The returned function stops it all.

export const READY_POLL_MS = 500;
export const READY_POLL_TIMES = 12;
export const WIDGET_TIMEOUT_MS = 12_000;

export interface WidgetEmbedDeps {
  container: HTMLElement;
  /** The widget's symbol ("NASDAQ:AAPL"). */
  symbol: string;
  /** The widget's configuration, written as the script's text. */
  config: Record<string, unknown>;
  scriptUrl: string;
  isWidgetOrigin(origin: string): boolean;
  onReady(): void;
  onScriptError(): void;
  onTimeout(): void;
  /** The window whose messages count; none in tests that do not need it. */
  messages?: Pick<Window, "addEventListener" | "removeEventListener">;
}

const tail = (symbol: string) => symbol.slice(symbol.lastIndexOf(":") + 1);

export function embedWidget(deps: WidgetEmbedDeps): () => void {
  const { container } = deps;
  const timers: ReturnType<typeof setTimeout>[] = [];
  const polls: ReturnType<typeof setInterval>[] = [];
  let settled = false;
  const stopTimers = () => {
    for (const timer of timers) clearTimeout(timer);
    for (const poll of polls) clearInterval(poll);
  };
  const settle = (outcome: () => void) => {
    if (settled) return;
    settled = true;
    stopTimers();
    outcome();
  };

  // The same instrument under another exchange prefix keeps the frame that shows it.
  const previous = container.dataset.widgetSymbol;
  if (container.querySelector("iframe") && previous !== undefined && tail(previous) === tail(deps.symbol)) {
    container.dataset.widgetSymbol = deps.symbol;
    deps.onReady();
    return () => {};
  }

  container.replaceChildren();
  container.dataset.widgetSymbol = deps.symbol;
  const widget = document.createElement("div");
  widget.className = "tradingview-widget-container__widget";
  widget.style.cssText = "width:100%;height:100%;background:#09090b";
  const script = document.createElement("script");
  script.src = deps.scriptUrl;
  script.async = true;
  script.text = JSON.stringify(deps.config);

  const onMessage = (event: MessageEvent) => {
    if (deps.isWidgetOrigin(event.origin)) settle(deps.onReady);
  };
  deps.messages?.addEventListener("message", onMessage as EventListener);

  script.addEventListener("error", () => settle(deps.onScriptError));
  script.addEventListener("load", () => {
    if (settled) return;
    let looks = 0;
    polls.push(
      setInterval(() => {
        looks += 1;
        if (container.querySelector("iframe")) settle(deps.onReady);
        else if (looks >= READY_POLL_TIMES) clearInterval(polls[0]);
      }, READY_POLL_MS),
    );
    timers.push(setTimeout(() => settle(deps.onTimeout), WIDGET_TIMEOUT_MS));
  });
  container.append(widget, script);

  return () => {
    settled = true;
    stopTimers();
    deps.messages?.removeEventListener("message", onMessage as EventListener);
  };
}
