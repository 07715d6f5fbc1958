// One widget embedded from the chart provider: a container, its widget element and the provider's
// script whose text is the configuration. It is built again only when the type or the
// configuration's text changes, so a new but equal configuration object keeps the running widget.
import { useEffect, useRef } from "react";
import { BuildEnv } from "../../foundation/buildEnv";

const BACKGROUND = "#050507";

const EMBED_DEFAULTS: Readonly<Record<string, unknown>> = {
  colorTheme: "dark",
  isTransparent: false,
  backgroundColor: BACKGROUND,
};

const embedScriptUrl = (host: string, widgetType: string): string =>
  `https://${host}/external-embedding/embed-widget-${widgetType}.js`;

export interface TradingViewWidgetProps {
  widgetType: string;
  config: Readonly<Record<string, unknown>>;
  className?: string;
  /** The provider's script host; the build setting unless given. */
  scriptHost?: string;
}

function build(host: HTMLElement, script: { src: string; text: string }): void {
  host.replaceChildren();
  const container = document.createElement("div");
  container.className = "tradingview-widget-container";
  container.style.cssText = `width:100%;height:100%;background:${BACKGROUND};overflow:hidden`;
  const widget = document.createElement("div");
  widget.className = "tradingview-widget-container__widget";
  widget.style.cssText = `width:100%;height:100%;background:${BACKGROUND}`;
  const element = document.createElement("script");
  element.type = "text/javascript";
  element.async = true;
  element.src = script.src;
  element.text = script.text;
  container.append(widget, element);
  host.append(container);
}

export function TradingViewWidget({
  widgetType,
  config,
  className = "",
  scriptHost = BuildEnv.TRADINGVIEW_SCRIPT_HOST,
}: TradingViewWidgetProps) {
  const host = useRef<HTMLDivElement>(null);
  const configText = JSON.stringify({ ...EMBED_DEFAULTS, ...config });
  useEffect(() => {
    const element = host.current;
    if (!element) return;
    build(element, { src: embedScriptUrl(scriptHost, widgetType), text: configText });
    return () => element.replaceChildren();
  }, [widgetType, configText, scriptHost]);
  return (
    <div
      ref={host}
      data-widget-type={widgetType}
      className={className}
      style={{ width: "100%", height: "100%", background: BACKGROUND, overflow: "hidden" }}
    />
  );
}
