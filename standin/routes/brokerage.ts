// Brokerage link routes of the stand-in: the feature switch, per-user link state kept in
// <dataDir>/brokerage.json (a link survives a restart), the consent page that links the user and
// goes back to the program, two brokers with three accounts, and the partner offers.
import { randomUUID } from "node:crypto";
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import { bearerAccount, dropUser, readUsersFile, refuse, writeUsersFile } from "./userData";

export const BROKERAGE_DATA_FILE = "brokerage.json";
const DESKTOP_RETURN = "zuvo://brokerage/callback?status=SUCCESS";

interface StoredLink {
  connectionId: string;
  lastSyncedAt: string;
}

const ACCOUNTS = [
  {
    id: "acc-rh-1",
    brokerName: "Robinhood",
    brokerSlug: "ROBINHOOD",
    accountType: "individual",
    accountNumberMasked: "4821",
    totalValue: 12_450.5,
    currency: "USD",
    cashBalance: 320.25,
  },
  {
    id: "acc-rh-2",
    brokerName: "Robinhood",
    brokerSlug: "ROBINHOOD",
    accountType: "roth ira",
    accountNumberMasked: "7730",
    totalValue: 5_200,
    currency: "USD",
    cashBalance: 0,
  },
  {
    id: "acc-sc-1",
    brokerName: "Charles Schwab",
    brokerSlug: "SCHWAB",
    accountType: "margin",
    accountNumberMasked: "1193",
    totalValue: 48_900,
    currency: "USD",
    cashBalance: 1_500,
  },
];

const POSITIONS = [
  {
    accountId: "acc-rh-1",
    symbol: "AAPL",
    name: "Apple Inc.",
    assetType: "STOCK",
    quantity: 30,
    valueNative: 6_840,
    currency: "USD",
    openPnl: 1_210.4,
  },
  {
    accountId: "acc-rh-1",
    symbol: "TSLA",
    name: "Tesla, Inc.",
    assetType: "STOCK",
    quantity: 12,
    valueNative: 5_290.25,
    currency: "USD",
    openPnl: -410.1,
  },
  {
    accountId: "acc-rh-2",
    symbol: "VTI",
    name: "Vanguard Total Stock Market ETF",
    assetType: "STOCK",
    quantity: 20,
    valueNative: 5_200,
    currency: "USD",
    openPnl: 640,
  },
  {
    accountId: "acc-sc-1",
    symbol: "MSFT",
    name: "Microsoft Corporation",
    assetType: "STOCK",
    quantity: 60,
    valueNative: 24_900,
    currency: "USD",
    openPnl: 3_100,
  },
  {
    accountId: "acc-sc-1",
    symbol: "NVDA",
    name: "NVIDIA Corporation",
    assetType: "STOCK",
    quantity: 170,
    valueNative: 22_500,
    currency: "USD",
    openPnl: 8_020,
  },
];

const BROKERAGES = ["ROBINHOOD", "SCHWAB", "INTERACTIVE_BROKERS", "COINBASE", "FIDELITY"];

const PARTNERS = [
  {
    slug: "alpaca",
    displayName: "Alpaca",
    assetClass: "Stocks & crypto",
    disclosure: "Stand-in partner offer. Brokerage services are provided by the partner.",
  },
];

/** A 1×1 PNG: the logos the stand-in serves. */
const LOGO_PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==",
  "base64",
);

export function register(router: Router): void {
  const file = join(router.dataDir, BROKERAGE_DATA_FILE);
  const links = readUsersFile<StoredLink>(file, "brokerage");
  /** Consent tokens handed out by connect-url, by token: the user and where to go back to. */
  const pending = new Map<string, { userId: string; returnTo: string }>();
  const save = () => writeUsersFile(file, links);
  router.onUserDeleted((id) => dropUser(links, id, save));
  const origin = (context: RequestContext) => `https://${context.headers.host ?? "127.0.0.1"}`;

  const signedIn =
    (handle: (context: RequestContext, userId: string) => void) => (context: RequestContext) => {
      const who = bearerAccount(router, context);
      if (who) handle(context, who.id);
    };
  const linked = (handle: (context: RequestContext, link: StoredLink) => void) =>
    signedIn((context, userId) => {
      const link = links[userId];
      if (!link) refuse(context, 404, "No brokerage connection");
      else handle(context, link);
    });

  router.get(
    "/brokerage/feature",
    signedIn((context) => context.sendJson(200, { enabled: true })),
  );
  router.get(
    "/brokerage/status",
    linked((context, link) =>
      context.sendJson(200, {
        connected: true,
        connectionId: link.connectionId,
        accountCount: ACCOUNTS.length,
        lastSyncedAt: link.lastSyncedAt,
      }),
    ),
  );
  router.get(
    "/brokerage/accounts",
    linked((context) => context.sendJson(200, { accounts: ACCOUNTS.map(({ cashBalance: _, ...a }) => a) })),
  );
  router.get(
    "/brokerage/brokerages",
    signedIn((context) =>
      context.sendJson(200, {
        brokerages: BROKERAGES.map((slug) => ({
          slug,
          // One logo the stand-in does not have: the page falls back to the initials.
          squareLogoUrl: `${origin(context)}/brokerage/logos/${slug === "FIDELITY" ? "missing" : slug}.png`,
          logoUrl: null,
        })),
      }),
    ),
  );
  router.get("/brokerage/logos/:name", (context) => {
    const name = context.params.name ?? "";
    if (!BROKERAGES.some((slug) => `${slug}.png` === name)) return refuse(context, 404, "No such logo");
    context.send(200, LOGO_PNG, { "content-type": "image/png" });
  });
  router.get(
    "/brokerage/holdings",
    linked((context, link) => {
      const valueBase = ACCOUNTS.reduce((sum, a) => sum + a.totalValue, 0);
      context.sendJson(200, {
        baseCurrency: "USD",
        connected: {
          accounts: ACCOUNTS.map(({ cashBalance: _, ...a }) => a),
          positions: POSITIONS,
          valueBase,
          dataAsOf: link.lastSyncedAt,
          byAccount: ACCOUNTS.map((a) => ({
            ...a,
            positions: POSITIONS.filter((p) => p.accountId === a.id),
          })),
        },
        manual: { holdings: [], note: "Manual holdings are tracked separately." },
        // Held manually by the demo account and in a linked account.
        duplicates: ["AAPL"],
      });
    }),
  );
  router.post(
    "/brokerage/register",
    signedIn((context) => context.sendJson(200, { registered: true })),
  );
  router.post(
    "/brokerage/connect-url",
    signedIn((context, userId) => {
      const body = context.json() as { platform?: unknown } | undefined;
      const platform = body?.platform === "web" ? "web" : "desktop";
      const appOrigin = typeof context.headers.origin === "string" ? context.headers.origin : "";
      const returnTo =
        platform === "web" && /^https?:\/\//.test(appOrigin)
          ? `${appOrigin}/#brokerage-callback?status=SUCCESS`
          : DESKTOP_RETURN;
      const token = randomUUID();
      pending.set(token, { userId, returnTo });
      context.sendJson(200, { redirectURI: `${origin(context)}/brokerage/consent?token=${token}` });
    }),
  );
  // The aggregation service's consent page: opening it links the user, then it goes back.
  router.get("/brokerage/consent", (context) => {
    const token = context.query.get("token") ?? "";
    const attempt = pending.get(token);
    if (!attempt) return refuse(context, 404, "Unknown or used consent link");
    pending.delete(token);
    links[attempt.userId] = { connectionId: randomUUID(), lastSyncedAt: new Date().toISOString() };
    save();
    const target = JSON.stringify(attempt.returnTo);
    context.send(
      200,
      `<!doctype html><html><head><meta charset="utf-8"><title>Broker consent</title></head>` +
        `<body><p id="consent">Broker linked (stand-in). Returning…</p>` +
        `<script>location.replace(${target});</script></body></html>`,
      { "content-type": "text/html; charset=utf-8", "x-brokerage-return": attempt.returnTo },
    );
  });
  router.post(
    "/brokerage/sync",
    linked((context, link) => {
      link.lastSyncedAt = new Date().toISOString();
      save();
      context.sendJson(200, { synced: true });
    }),
  );
  router.delete(
    "/brokerage/connections/:id",
    signedIn((context, userId) => {
      if (links[userId]?.connectionId !== context.params.id)
        return refuse(context, 404, "No such connection");
      delete links[userId];
      save();
      context.send(204);
    }),
  );
  router.get(
    "/affiliate/partners",
    signedIn((context) => context.sendJson(200, { partners: PARTNERS })),
  );
  router.post(
    "/affiliate/click",
    signedIn((context) => {
      const slug = (context.json() as { slug?: unknown } | undefined)?.slug;
      const partner = PARTNERS.find((p) => p.slug === slug);
      if (!partner) return refuse(context, 404, "Unknown partner");
      context.sendJson(200, { url: `${origin(context)}/affiliate/landing/${partner.slug}` });
    }),
  );
}
