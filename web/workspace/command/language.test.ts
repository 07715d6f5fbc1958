import { lookupTranslation, TRANSLATIONS, type TranslateFn, type UiLocale } from "../../foundation/i18n";
import {
  type CommandActionContext,
  commandFamily,
  matchScore,
  parseCommandQuery,
  resolveCommand,
  runGlobalCommand,
  tabCompletion,
} from "./language";
import { parseSlashAction, runSlashAction, type SlashAction, slashActionPreview } from "./slashActions";

const tIn =
  (locale: UiLocale): TranslateFn =>
  (key, params) =>
    lookupTranslation(TRANSLATIONS, locale, key, params);
const t = tIn("en");

/** A host that writes down every call it gets. */
function recordingHost(omit: readonly (keyof CommandActionContext)[] = []): {
  host: CommandActionContext;
  calls: unknown[][];
} {
  const calls: unknown[][] = [];
  const names: (keyof CommandActionContext)[] = [
    "openAsset",
    "openDashboard",
    "openPortfolio",
    "openEarnings",
    "openSettings",
    "openStatus",
    "openEconomicCalendar",
    "openWorldEquityIndex",
    "focusWidget",
    "openTemplates",
    "sendChat",
    "setPersona",
    "switchWorkspaceByName",
    "openCreateWorkspace",
    "memoryForget",
    "openInsiderHistory",
  ];
  const host = Object.fromEntries(
    names
      .filter((name) => !omit.includes(name))
      .map((name) => [name, (...args: unknown[]) => void calls.push([name, ...args])]),
  ) as unknown as CommandActionContext;
  return { host, calls };
}

const run = (query: string, index = 0) => {
  const { host, calls } = recordingHost();
  const command = parseCommandQuery(query, t)[index];
  void command?.action(host);
  return calls;
};

describe("matchScore", () => {
  it.each([
    ["", "anything", 1],
    ["Dash", "DASH", 1000],
    ["port", "portfolio", 495],
    ["folio", "portfolio", 200 - 4 - 4],
    ["xyz", "portfolio", 0],
  ])("%j against %j → %d", (query, text, score) => {
    expect(matchScore(query, text)).toBe(score);
  });
});

describe("parseCommandQuery", () => {
  it("a symbol alone gives its tab, then one entry per section word in table order, then no global match", () => {
    const results = parseCommandQuery("aapl", t);
    expect(results.map((r) => [r.label, r.score])).toEqual([
      ["Open AAPL", 1000],
      ["AAPL FA", 99],
      ["AAPL FUND", 98],
      ["AAPL FUNDAMENTALS", 97],
      ["AAPL DES", 96],
      ["AAPL DESC", 95],
      ["AAPL PROFILE", 94],
      ["AAPL COMPANY", 93],
      ["AAPL CHART", 92],
      ["AAPL CH", 91],
      ["AAPL GP", 90],
      ["AAPL NEWS", 89],
      ["AAPL N", 88],
    ]);
    expect(results.filter((r) => r.id === "asset:AAPL:fundamentals")).toHaveLength(3);
    expect(results[0]?.id).toBe("asset:AAPL:overview");
    expect(results[1]?.hint).toBe("Open AAPL → fundamentals");
  });

  it.each([
    ["AAPL FA", "asset:AAPL:fundamentals", "AAPL — fundamentals", "Focus fundamentals", 1],
    ["aapl zz", "asset:AAPL:overview", "Open AAPL", "Open asset tab", 1],
    ["apple news", "asset:AAPL:news", "AAPL — news", "Focus news", 1],
    ["spx", "asset:^GSPC:overview", "Open ^GSPC", "Open asset tab", 13],
  ])("%j → %s %j (%j), %d results", (query, id, label, hint, count) => {
    const results = parseCommandQuery(query, t);
    expect(results[0]).toMatchObject({ id, label, hint, score: 1000, kind: "asset" });
    expect(results).toHaveLength(count);
  });

  it.each([
    ["dash", ["global:dashboard", 10_000]],
    ["por", ["asset:POR:overview", 1000]],
    ["open portfolio", ["global:portfolio", 10_000]],
    ["system status", ["global:status", 10_000]],
    ["system", ["asset:SYSTEM:overview", 1000]],
    ["world equity index dashboard", ["global:wei", 10_000]],
    ["earn", ["global:earnings", 10_000]],
  ])("%j ranks %j first", (query, [id, score]) => {
    expect(parseCommandQuery(query, t)[0]).toMatchObject({ id, score });
  });

  it("scores a trigger prefix below the symbol's own tab, and both above the section list", () => {
    const results = parseCommandQuery("por", t);
    expect(results.slice(0, 2).map((r) => [r.id, r.score])).toEqual([
      ["asset:POR:overview", 1000],
      ["global:portfolio", 499],
    ]);
  });

  it("counts the translated label as well as the English one", () => {
    const es = tIn("es");
    expect(parseCommandQuery("abrir cartera", es)[0]).toMatchObject({
      id: "global:portfolio",
      label: "Abrir cartera",
    });
    expect(parseCommandQuery("open portfolio", es)[0]).toMatchObject({
      id: "global:portfolio",
      score: 10_000,
    });
  });

  it("ties keep table order", () => {
    // Both "ON-CHAIN" and "CRYPTO-ONCHAIN" style matches are absent; "e" is a prefix of several triggers.
    const results = parseCommandQuery("more words than a symbol takes", t);
    expect(results).toEqual([]);
    const empty = parseCommandQuery("   ", t);
    expect(empty.map((r) => r.id).slice(0, 3)).toEqual(["global:dashboard", "global:wei", "global:eco"]);
    expect(empty).toHaveLength(12 + 8);
    expect(empty.slice(12).map((r) => [r.id, r.score])[6]).toEqual(["slash:macro:default", 50]);
  });

  it("an empty query's slash entries send a prompt only for commands without symbols", () => {
    const empty = parseCommandQuery("", t);
    const { host, calls } = recordingHost();
    for (const entry of empty.filter((r) => r.kind === "slash")) void entry.action(host);
    expect(calls).toHaveLength(1);
    expect(calls[0]?.[0]).toBe("sendChat");
    expect(calls[0]?.[2]).toBe("macro_fomc");
  });

  it.each<[string, unknown[]]>([
    ["aapl", ["openAsset", { symbol: "AAPL", name: "AAPL", type: "STOCK" }, undefined]],
    ["btc ch", ["openAsset", { symbol: "BTC-USD", name: "BTC-USD", type: "CRYPTO" }, "chart"]],
    ["eurusd=x", ["openAsset", { symbol: "EURUSD", name: "EURUSD", type: "FOREX" }, undefined]],
    ["wei", ["openWorldEquityIndex"]],
    ["eco", ["openEconomicCalendar"]],
    ["hm", ["focusWidget", "sector-heatmap"]],
    ["desk", ["openTemplates"]],
  ])("%j runs %j", (query, call) => {
    expect(run(query)).toEqual([call]);
  });
});

describe("the slash branch", () => {
  it.each([
    [
      "/compare AAPL",
      "slash:compare:usage",
      "/compare <A> <B> [<C>...]",
      "Needs 2 arguments — Side-by-side asset comparison",
      500,
    ],
    ["/sec", "slash:sec:usage", "/sec <SYMBOL>", "Needs 1 argument — Recent SEC filings + risk factors", 500],
    [
      "/compare aapl msft",
      "slash:compare:AAPL-MSFT",
      "/compare AAPL MSFT",
      "Side-by-side asset comparison",
      1000,
    ],
    ["/sec apple", "slash:sec:AAPL", "/sec AAPL", "Recent SEC filings + risk factors", 1000],
    ["/macro", "slash:macro:", "/macro", "Fed + yield curve + inflation", 1000],
    ["/short", "slash:short:usage", "/short <SYMBOL>", "Switch short-volume widget to symbol", 500],
    ["/short gme", "slash:short:GME", "/short GME", "Short volume → GME", 1000],
    ["/insider tsla", "slash:insider:TSLA", "/insider TSLA", "Insider activity → TSLA", 1000],
    ["/history", "slash:history:usage", '/history "<insider name>"', "Open insider drilldown panel", 500],
    [
      '/history "Jensen Huang"',
      "slash:history:Jensen Huang",
      "/history Jensen Huang",
      "Open insider drilldown panel",
      1000,
    ],
    ["/onchain", "slash:onchain", "/onchain", "On-chain TVL · revenue · gas · stables", 1000],
    ["/heatmap", "slash:heatmap:sp500", "/heatmap sp500", "Sector heatmap", 1000],
    ["/heatmap es", "slash:heatmap:ibex35", "/heatmap ibex35", "Sector heatmap", 1000],
    ["/ws", "slash:ws:usage", "/ws <name|+>", "Switch workspace (or + to create)", 500],
    ["/ws +", "slash:ws:create", "/ws +", "Create new workspace", 1000],
    ["/ws Mi Mesa", "slash:ws:mi mesa", "/ws Mi Mesa", "Switch workspace", 1000],
    ["/forget", "slash:forget:usage", "/forget <SYMBOL|all>", "Delete memory facts (with confirm)", 500],
    ["/forget ALL", "slash:forget:all", "/forget all", "Delete every fact (confirm modal)", 1000],
    [
      "/forget bitcoin",
      "slash:forget:BTC-USD",
      "/forget BTC-USD",
      "Delete facts about this symbol (confirm modal)",
      1000,
    ],
    ["/template", "slash:template:usage", "/template <analyst|trader|pm>", "Switch chat persona", 500],
    ["/template Trader", "slash:template:trader", "/template trader", "Switch chat persona to trader", 500],
  ])("%j → %s", (query, id, label, hint, score) => {
    expect(parseCommandQuery(query, t)).toEqual([
      expect.objectContaining({ id, label, hint, score, kind: "slash" }),
    ]);
  });

  it.each([
    "/heatmap de",
    "/short not$valid",
    "/history x",
    "/history 4ever",
    "/onchain now",
    "/ws a/b",
    "/forget aapl msft",
    "/forget no*",
    "/template boss",
    "/compare aapl ms$ft",
    `/ws ${"w".repeat(41)}`,
  ])("%j is rejected with an empty list", (query) => {
    expect(parseCommandQuery(query, t)).toEqual([]);
  });

  it("a word that only starts a trigger lists the matching chat commands in order", () => {
    expect(parseCommandQuery("/c", t).map((r) => [r.id, r.score])).toEqual([
      ["slash:congress:prefix", 400],
      ["slash:compare:prefix", 399],
    ]);
    expect(parseCommandQuery("/zz", t)).toEqual([]);
  });

  it.each<[string, unknown[]]>([
    [
      "/compare aapl msft",
      [
        "sendChat",
        "Compare AAPL vs MSFT side by side. Cover valuation (P/E, EV/EBITDA), growth, margins, and recent price action.",
        "comparison",
      ],
    ],
    ["/heatmap es", ["focusWidget", "sector-heatmap", { market: "ibex35" }]],
    ["/short gme", ["focusWidget", "short-volume", { symbol: "GME" }]],
    ["/history 'Nancy Pelosi'", ["openInsiderHistory", "Nancy Pelosi"]],
    ["/ws +", ["openCreateWorkspace"]],
    ["/ws Mi Mesa", ["switchWorkspaceByName", "Mi Mesa"]],
    ["/forget all", ["memoryForget", { all: true }]],
    ["/forget aapl", ["memoryForget", { symbol: "AAPL" }]],
    ["/template pm", ["setPersona", "pm"]],
    ["/compare aapl", []],
  ])("%j runs %j", (query, call) => {
    const calls = run(query);
    expect(calls).toEqual(call.length === 0 ? [] : [call]);
  });

  it("the snapshot commands send their prompt without an agent", () => {
    const [call] = run("/energy");
    expect(call?.[0]).toBe("sendChat");
    expect(String(call?.[1])).toMatch(/^Give me an energy snapshot: WTI/);
    expect(call?.[2]).toBeUndefined();
  });
});

describe("resolveCommand, families and Tab completion", () => {
  it("resolves a global id whatever the query, other ids through the query", () => {
    expect(resolveCommand("global:status", "zzz", t)).toMatchObject({ label: "System Status", score: 100 });
    expect(resolveCommand("asset:AAPL:news", "aapl n", t)).toMatchObject({ label: "AAPL — news" });
    expect(resolveCommand("asset:AAPL:news", "msft", t)).toBeUndefined();
    expect(resolveCommand("global:nothing", "", t)).toBeUndefined();
  });

  it.each([
    ["asset:AAPL:fundamentals", "fundamentals"],
    ["global:dashboard", "dashboard"],
    ["slash:compare:AAPL-MSFT", "compare"],
    ["slash:onchain", "onchain"],
  ])("%s belongs to %s", (id, family) => {
    expect(commandFamily(id)).toBe(family);
  });

  it.each([
    ["aapl", 0, "AAPL"],
    ["aapl", 1, "AAPL"],
    ["spx", 0, "^GSPC"],
    ["system status", 0, "STATUS"],
    ["open portfolio", 0, "PORT"],
    ["/c", 1, "/compare"],
    ["/sec aapl", 0, "/sec"],
  ])("Tab on %j result %d → %j", (query, index, completion) => {
    const result = parseCommandQuery(query, t)[index];
    expect(result && tabCompletion(result)).toBe(completion);
  });
});

describe("runGlobalCommand fallbacks", () => {
  it.each<[Parameters<typeof runGlobalCommand>[0], unknown[]]>([
    ["world-equity-index", ["openDashboard"]],
    ["economic-calendar", ["openEarnings"]],
    ["focus-movers", ["openDashboard"]],
    ["open-templates", ["openDashboard"]],
  ])("%s without its host operation", (action, call) => {
    const { host, calls } = recordingHost([
      "openWorldEquityIndex",
      "openEconomicCalendar",
      "focusWidget",
      "openTemplates",
    ]);
    runGlobalCommand(action, host);
    expect(calls).toEqual([call]);
  });
});

describe("parseSlashAction", () => {
  it.each<[string, Partial<SlashAction> | null]>([
    ["aapl", null],
    ["/", { kind: "help", rest: "" }],
    ["/   ", { kind: "help", rest: "" }],
    ["/?", { kind: "help" }],
    ["/wl", { kind: "watchlist" }],
    ["/tpl Macro", { kind: "template", templateId: "macro" }],
    ["/template analyst", { kind: "template", templateId: undefined, rest: "analyst" }],
    ["/note nvda check guidance", { kind: "note", symbol: "NVDA", message: "check guidance" }],
    ["/note", { kind: "note", symbol: undefined, message: undefined }],
    ["/note ¿qué tal?", { kind: "note", symbol: undefined, message: "¿qué tal?" }],
    ["/compare aapl msft", { kind: null, rest: "/compare aapl msft" }],
    ["/alert", { kind: "alert", symbol: undefined }],
    ["/alert $$$ > 5", { kind: "alert", symbol: undefined, operator: undefined }],
    ["/alert aapl", { kind: "alert", symbol: "AAPL", operator: undefined }],
    ["/a aapl > 200", { symbol: "AAPL", operator: "GT", threshold: 200, message: undefined }],
    [
      "/alert aapl crosses > 200 breakout",
      { symbol: "AAPL", operator: "CROSSES_UP", threshold: 200, message: "breakout" },
    ],
    ["/alert aapl crosses-dn 190", { symbol: "AAPL", operator: "CROSSES_DN", threshold: 190 }],
    ["/alert aapl > = 5", { symbol: "AAPL", operator: "GT", threshold: 5 }],
    ["/alert aapl > -5", { symbol: "AAPL", operator: "GT", threshold: undefined, message: "-5" }],
    ["/alert aapl change> -2%", { symbol: "AAPL", operator: "CHANGE_GT", threshold: -2 }],
    ["/alert aapl pct< -3.5% dip", { operator: "CHANGE_LT", threshold: -3.5, message: "dip" }],
    ["/alert aapl > $1,250.50", { operator: "GT", threshold: 1250.5 }],
    ["/alert aapl >", { operator: "GT", threshold: undefined, message: undefined }],
    ["/alert aapl > soon please", { operator: "GT", threshold: undefined, message: "soon please" }],
    ["/alert aapl > $", { operator: "GT", threshold: undefined, message: "$" }],
    ["/alert aapl above 200", { operator: undefined, message: "above 200" }],
  ])("%j → %j", (input, expected) => {
    const action = parseSlashAction(input);
    if (expected === null) return expect(action).toBeNull();
    const fields = action as unknown as Record<string, unknown>;
    expect(Object.fromEntries(Object.keys(expected).map((key) => [key, fields[key]]))).toEqual(expected);
  });

  it("keeps nothing undefined as a field, so a receiver can spread the action", () => {
    expect(parseSlashAction("/alert aapl")).toEqual({
      kind: "alert",
      raw: "/alert aapl",
      rest: "aapl",
      symbol: "AAPL",
    });
  });
});

describe("slashActionPreview", () => {
  it.each<[UiLocale, string, string]>([
    ["en", "/alert", "Type a symbol after /alert"],
    ["en", "/alert aapl", "Set alert AAPL — Pick an operator (>, <, change>…)"],
    ["en", "/alert aapl crosses-up", "Set alert AAPL crosses up — Type a numeric threshold"],
    ["en", "/alert aapl change< -2 dip buy", "Set alert AAPL day % < -2 — dip buy"],
    ["en", "/alert aapl > 200", "Set alert AAPL > 200"],
    ["en", "/note msft", "Add note for MSFT"],
    ["en", "/note", "Add note"],
    ["en", "/template crypto", "Apply crypto template"],
    ["en", "/template", "Open template picker"],
    ["en", "/wl", "Add to watchlist"],
    ["en", "/", "Slash commands"],
    ["es", "/alert aapl crosses> 5", "Crear alerta AAPL cruza al alza 5"],
    ["de", "/alert aapl", "Alarm setzen AAPL — Operator wählen (>, <, change>…)"],
    ["fr", "/template macro", "Appliquer le modèle macro"],
  ])("%s %j → %j", (locale, input, preview) => {
    const action = parseSlashAction(input);
    expect(action && slashActionPreview(action, tIn(locale))).toBe(preview);
  });
});

describe("runSlashAction", () => {
  const events = [
    "zuvo:open-alert-composer",
    "zuvo:open-asset-notes",
    "zuvo:open-template-picker",
    "zuvo:open-watchlist-quickadd",
  ] as const;

  function runWithEvents(input: string) {
    const seen: unknown[][] = [];
    const listeners = events.map((name) => {
      const listener = (event: Event) => seen.push([name, (event as CustomEvent).detail]);
      window.addEventListener(name, listener);
      return () => window.removeEventListener(name, listener);
    });
    const applied: string[] = [];
    const action = parseSlashAction(input);
    const closes = action
      ? runSlashAction(action, { applyDashboardTemplate: (id) => void applied.push(id) })
      : null;
    for (const off of listeners) off();
    return { closes, seen, applied };
  }

  it.each<[string, boolean, unknown[][], string[]]>([
    [
      "/alert aapl > 200 breakout",
      true,
      [["zuvo:open-alert-composer", { symbol: "AAPL", operator: "GT", threshold: 200, message: "breakout" }]],
      [],
    ],
    ["/alert", true, [["zuvo:open-alert-composer", {}]], []],
    ["/note nvda check it", true, [["zuvo:open-asset-notes", { symbol: "NVDA", content: "check it" }]], []],
    ["/note", true, [], []],
    ["/template macro", true, [], ["macro"]],
    ["/template xyz", true, [["zuvo:open-template-picker", {}]], []],
    ["/template analyst", true, [["zuvo:open-template-picker", {}]], []],
    ["/watchlist", true, [["zuvo:open-watchlist-quickadd", {}]], []],
    ["/help", false, [], []],
    ["/compare aapl msft", false, [], []],
  ])("%j closes=%s", (input, closes, seen, applied) => {
    expect(runWithEvents(input)).toEqual({ closes, seen, applied });
  });
});
