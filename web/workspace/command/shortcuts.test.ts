// @vitest-environment node
import { handleShortcut, type KeyPress, type ShortcutHost } from "./shortcuts";

interface State {
  apple?: boolean;
  dialog?: boolean;
  sheet?: boolean;
  palette?: boolean;
  folded?: boolean;
  /** Number of dock panels and the index of the active one. */
  panels?: [count: number, active: number];
}

function stubHost(state: State) {
  const calls: string[] = [];
  const call = (name: string) => () => void calls.push(name);
  const [count, active] = state.panels ?? [0, -1];
  const host: ShortcutHost = {
    apple: state.apple ?? false,
    dialogWasOpen: () => state.dialog ?? false,
    sheetOpen: () => state.sheet ?? false,
    toggleSheet: call("toggleSheet"),
    closeSheet: call("closeSheet"),
    paletteOpen: () => state.palette ?? false,
    togglePalette: call("togglePalette"),
    closePalette: call("closePalette"),
    focusSearch: call("focusSearch"),
    stopStreaming: call("stopStreaming"),
    panels: () =>
      Array.from({ length: count }, (_, index) => ({
        active: index === active,
        activate: call(`panel${index + 1}`),
      })),
    toggleSidebar: call("toggleSidebar"),
    toggleChat: call("toggleChat"),
    chatFolded: () => state.folded ?? false,
    newChatTab: call("newChatTab"),
    focusChatSoon: (newTab) => void calls.push(`focusChat:${newTab}`),
    openDashboard: call("openDashboard"),
    openPortfolio: call("openPortfolio"),
    closeActivePanel: call("closeActivePanel"),
  };
  return { host, calls };
}

/** "Ctrl+Shift+Tab", "Cmd+k", "Escape": modifiers then the key as the browser names it. */
function press(keys: string): KeyPress & { preventDefault(): void; prevented: boolean } {
  const parts = keys.split("+");
  const key = parts.pop() ?? "";
  const event = {
    key: key === "plus" ? "+" : key,
    ctrlKey: parts.includes("Ctrl"),
    metaKey: parts.includes("Cmd"),
    shiftKey: parts.includes("Shift"),
    prevented: false,
    preventDefault() {
      event.prevented = true;
    },
  };
  return event;
}

describe("handleShortcut", () => {
  it.each<[string, State, string[]]>([
    ["Ctrl+?", {}, ["toggleSheet"]],
    ["Cmd+Shift+/", { apple: true }, ["toggleSheet"]],
    ["Ctrl+k", {}, ["togglePalette"]],
    ["Cmd+K", {}, ["togglePalette"]],
    ["Ctrl+f", {}, ["focusSearch"]],
    ["Cmd+f", { apple: true }, ["focusSearch"]],
    ["Escape", {}, ["stopStreaming"]],
    ["Escape", { palette: true }, ["closePalette"]],
    ["Escape", { palette: true, sheet: true }, ["closeSheet"]],
    ["Escape", { dialog: true, palette: true }, []],
    ["Escape", { dialog: true }, []],
    ["Ctrl+Tab", { panels: [3, 2] }, ["panel1"]],
    ["Ctrl+Tab", { panels: [3, 0] }, ["panel2"]],
    ["Ctrl+Shift+Tab", { panels: [3, 0] }, ["panel3"]],
    ["Ctrl+Tab", { panels: [0, -1] }, []],
    ["Ctrl+b", {}, ["toggleSidebar"]],
    ["Cmd+j", {}, ["toggleChat"]],
    ["Ctrl+i", { folded: true }, ["toggleChat", "focusChat:false"]],
    ["Ctrl+i", { folded: false }, ["focusChat:false"]],
    ["Ctrl+Shift+I", { folded: false }, ["newChatTab", "focusChat:true"]],
    ["Ctrl+d", {}, ["openDashboard"]],
    ["Ctrl+p", {}, ["openPortfolio"]],
    ["Ctrl+w", {}, ["closeActivePanel"]],
    ["Ctrl+3", { panels: [4, 0] }, ["panel3"]],
    ["Cmd+1", { panels: [4, 2] }, ["panel1"]],
    ["Ctrl+5", { panels: [4, 0] }, []],
  ])("%s with %j → %j, default prevented", (keys, state, effects) => {
    const { host, calls } = stubHost(state);
    const event = press(keys);
    expect(handleShortcut(event, host)).toBe(true);
    expect(calls).toEqual(effects);
    expect(event.prevented).toBe(true);
  });

  it.each<[string, State]>([
    ["Cmd+f", { apple: false }],
    ["Ctrl+f", { apple: true }],
    ["Cmd+Tab", {}],
    ["Cmd+Ctrl+Tab", {}],
    ["k", {}],
    ["Shift+K", {}],
    ["Tab", { panels: [2, 0] }],
    ["Ctrl+0", { panels: [2, 0] }],
    ["Ctrl+x", {}],
    ["/", {}],
  ])("%s with %j is left alone", (keys, state) => {
    const { host, calls } = stubHost(state);
    const event = press(keys);
    expect(handleShortcut(event, host)).toBe(false);
    expect(calls).toEqual([]);
    expect(event.prevented).toBe(false);
  });
});
