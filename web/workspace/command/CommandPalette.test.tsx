import { act, fireEvent, render, screen } from "@testing-library/react";
import { analytics } from "../../telemetry";
import { CommandPalette } from "./CommandPalette";
import type { CommandActionContext } from "./language";
import { useCommandPaletteStore } from "./paletteStore";

function recordingHost() {
  const calls: unknown[][] = [];
  const record =
    (name: string) =>
    (...args: unknown[]) =>
      void calls.push([name, ...args]);
  const host: CommandActionContext = {
    openAsset: record("openAsset"),
    openDashboard: record("openDashboard"),
    openPortfolio: record("openPortfolio"),
    openEarnings: record("openEarnings"),
    openSettings: record("openSettings"),
    openStatus: record("openStatus"),
    sendChat: record("sendChat"),
    setPersona: record("setPersona"),
    switchWorkspaceByName: record("switchWorkspaceByName"),
    openCreateWorkspace: record("openCreateWorkspace"),
    memoryForget: record("memoryForget"),
    openInsiderHistory: record("openInsiderHistory"),
  };
  return { host, calls };
}

const palette = () => useCommandPaletteStore.getState();
const input = () => screen.getByTestId("command-palette-input") as HTMLInputElement;
const type = (text: string) => fireEvent.change(input(), { target: { value: text } });
const press = (key: string, init: KeyboardEventInit = {}) => fireEvent.keyDown(input(), { key, ...init });
const optionLabels = () => screen.queryAllByRole("option").map((row) => row.textContent);
const selected = () =>
  screen.getAllByRole("option").find((row) => row.getAttribute("aria-selected") === "true");

function openWith(query = "") {
  const recorded = recordingHost();
  render(<CommandPalette host={recorded.host} />);
  act(() => palette().openPalette(query));
  return recorded;
}

afterEach(() => {
  act(() => {
    palette().closePalette();
    palette().clearRecents();
  });
});

describe("CommandPalette", () => {
  it("brings commands back as recents, newest first, and moves from the last recent into the suggestions", () => {
    const { calls } = openWith();
    for (const query of ["dash", "port", "aapl fa"]) {
      act(() => palette().openPalette());
      type(query);
      press("Enter");
      expect(palette().open).toBe(false);
    }
    expect(calls).toEqual([
      ["openDashboard"],
      ["openPortfolio"],
      ["openAsset", { symbol: "AAPL", name: "AAPL", type: "STOCK" }, "fundamentals"],
    ]);

    act(() => palette().openPalette());
    expect(screen.getByText("Recent")).toBeInTheDocument();
    expect(screen.getByText("Suggestions")).toBeInTheDocument();
    expect(optionLabels().slice(0, 4)).toEqual([
      expect.stringContaining("AAPL — fundamentals"),
      expect.stringContaining("Open Portfolio"),
      expect.stringContaining("Open Dashboard"),
      expect.stringContaining("Open Dashboard"),
    ]);
    press("ArrowDown");
    press("ArrowDown");
    press("ArrowDown");
    expect(selected()?.textContent).toContain("Markets overview");
    press("Enter");
    expect(calls.at(-1)).toEqual(["openDashboard"]);
    // Running the suggestion moved the dashboard's recent to the top.
    expect(palette().recents.map((r) => r.id)).toEqual([
      "global:dashboard",
      "asset:AAPL:fundamentals",
      "global:portfolio",
    ]);
  });

  it("hides the recents once something is typed", () => {
    openWith();
    act(() => palette().pushRecent({ id: "global:status", kind: "global", query: "status" }));
    expect(screen.getByText("Recent")).toBeInTheDocument();
    type("eco");
    expect(screen.queryByText("Recent")).toBeNull();
  });

  it.each([
    ["aapl", 2, "AAPL"],
    ["system status", 0, "STATUS"],
    ["/c", 1, "/compare"],
  ])("Tab on %j row %d completes to %j", (query, row, completion) => {
    openWith(query);
    for (let i = 0; i < row; i++) press("ArrowDown");
    press("Tab");
    expect(input().value).toBe(completion);
    expect(palette().selectedIndex).toBe(0);
  });

  it("clamps the selection to the rows there are", () => {
    openWith("aapl");
    for (let i = 0; i < 20; i++) press("ArrowDown");
    expect(palette().selectedIndex).toBe(12);
    type("aapl fa");
    expect(palette().selectedIndex).toBe(0);
    act(() => palette().setSelectedIndex(7));
    expect(palette().selectedIndex).toBe(0);
    for (let i = 0; i < 3; i++) press("ArrowUp");
    expect(palette().selectedIndex).toBe(0);
  });

  it("shows only the help preview for '/', and Enter keeps the palette open", () => {
    openWith("/");
    expect(optionLabels()).toEqual([expect.stringContaining("Slash commands")]);
    expect(screen.getByTestId("command-palette-help")).toHaveTextContent("/alert TICKER OP VALUE [memo]");
    press("Enter");
    expect(palette().open).toBe(true);
    fireEvent.click(screen.getByTestId("command-palette-preview"));
    expect(palette().open).toBe(true);
  });

  it("Enter on an alert preview opens the composer prefilled and closes", () => {
    openWith();
    const seen: unknown[] = [];
    const listener = (event: Event) => seen.push((event as CustomEvent).detail);
    window.addEventListener("zuvo:open-alert-composer", listener);
    type("/alert aapl > 200");
    expect(screen.getByTestId("command-palette-preview")).toHaveTextContent("Set alert AAPL > 200");
    press("Enter");
    window.removeEventListener("zuvo:open-alert-composer", listener);
    expect(seen).toEqual([{ symbol: "AAPL", operator: "GT", threshold: 200 }]);
    expect(palette()).toMatchObject({ open: false, query: "" });
  });

  it("a throwing command still records its recent and closes", () => {
    const { host } = openWith("port");
    host.openPortfolio = () => {
      throw new Error("boom");
    };
    press("Enter");
    expect(palette().open).toBe(false);
    expect(palette().recents.map((r) => r.id)).toEqual(["global:portfolio"]);
  });

  it.each([
    ["/compare aapl msft", "command_palette_executed", { kind: "slash", commandFamily: "compare" }],
    ["aapl n", "command_palette_executed", { kind: "asset", commandFamily: "news" }],
    ["/wl", "slash_command_executed", { kind: "watchlist" }],
  ])("running %j records %s with %j", (query, event, props) => {
    const track = vi.spyOn(analytics, "track").mockImplementation(() => {});
    openWith(query);
    press("Enter");
    expect(track).toHaveBeenCalledWith(event, props);
    track.mockRestore();
  });

  it("says so when nothing matches", () => {
    openWith("/heatmap de");
    expect(screen.getByText("No matches.")).toBeInTheDocument();
    press("Enter");
    expect(palette().open).toBe(true);
  });
});
