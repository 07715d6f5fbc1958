// Where the chart widget comes from, read from the build settings: its script host and the
// domains its frames are served from. A message counts as the widget's only when it comes from
// one of those domains or a subdomain of it, never from any origin that merely contains the name.
import { BuildEnv } from "../../foundation/buildEnv";

export interface EmbedHosts {
  scriptUrl: string;
  /** The chart site's origin, for its symbol pages and the widget's support host. */
  siteOrigin: string;
  isWidgetOrigin(origin: string): boolean;
}

/** "https://*.example.com" -> "example.com"; anything else unusable is left out. */
function domainsOf(frameSources: string): string[] {
  return frameSources
    .split(/\s+/)
    .map((pattern) => /^https:\/\/(?:\*\.)?([a-z0-9.-]+)$/i.exec(pattern)?.[1]?.toLowerCase())
    .filter((domain): domain is string => domain?.includes(".") === true);
}

export function embedHostsFrom(scriptHost: string, frameSources: string): EmbedHosts {
  const domains = domainsOf(frameSources);
  return {
    scriptUrl: `https://${scriptHost}/external-embedding/embed-widget-advanced-chart.js`,
    siteOrigin: domains[0] ? `https://www.${domains[0]}` : "",
    isWidgetOrigin(origin) {
      let url: URL;
      try {
        url = new URL(origin);
      } catch {
        return false;
      }
      if (url.protocol !== "https:") return false;
      const host = url.hostname.toLowerCase();
      return domains.some((domain) => host === domain || host.endsWith(`.${domain}`));
    },
  };
}

export const EMBED_HOSTS: EmbedHosts = embedHostsFrom(
  BuildEnv.TRADINGVIEW_SCRIPT_HOST,
  BuildEnv.TRADINGVIEW_FRAME_SOURCES,
);
