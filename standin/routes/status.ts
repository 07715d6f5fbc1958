// The service's public status reports, one per feed group, asked without sign-in. The services
// and latencies are fixed; one movers service is down, so the status tab always has a degraded
// group to show. Tests pick other answers (a delay, 500, a body that is not JSON, `{}`) with
// scripted answers on "/status/<group>".
import type { Router } from "../router";

interface Service {
  name: string;
  path: string;
  ok: boolean;
  latencyMs: number;
  error?: string;
}

const up = (name: string, path: string, latencyMs: number): Service => ({ name, path, ok: true, latencyMs });

export const STATUS_SERVICES: Readonly<Record<string, readonly Service[]>> = {
  dashboard: [
    up("Quotes", "/quotes/batch", 42),
    up("News feed", "/news/feed", 88),
    up("Watchlists", "/watchlists/all", 35),
  ],
  movers: [
    up("Top gainers", "/movers/gainers", 61),
    up("Top losers", "/movers/losers", 58),
    up("Most active", "/movers/active", 64),
    {
      name: "Unusual volume",
      path: "/movers/unusual-volume",
      ok: false,
      latencyMs: 3012,
      error: "upstream timeout",
    },
  ],
  macro: [up("Economic calendar", "/calendar/economic", 120), up("Sector heat map", "/heatmap/sectors", 97)],
  markets: [up("Market hours", "/market/hours", 18), up("Global indices", "/market/global", 73)],
};

export function register(router: Router): void {
  for (const [group, services] of Object.entries(STATUS_SERVICES)) {
    router.get(`/status/${group}`, (context) => {
      context.sendJson(200, { ok: services.filter((s) => s.ok).length, total: services.length, services });
    });
  }
}
