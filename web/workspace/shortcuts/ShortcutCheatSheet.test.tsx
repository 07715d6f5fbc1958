import { act, fireEvent, render, screen } from "@testing-library/react";
import { ShortcutCheatSheet } from "./ShortcutCheatSheet";
import { useShortcutSheetStore } from "./sheetStore";

const filter = () => screen.getByRole("searchbox");
const rowTexts = () => screen.queryAllByTestId("shortcut-sheet-row").map((row) => row.textContent);

afterEach(() => act(() => useShortcutSheetStore.getState().close()));

describe("ShortcutCheatSheet", () => {
  function openSheet() {
    render(<ShortcutCheatSheet />);
    act(() => useShortcutSheetStore.getState().openSheet());
  }

  it("lists the navigation shortcuts first, in sheet order, with the platform's modifier", () => {
    openSheet();
    const rows = rowTexts();
    expect(rows[0]).toBe("Open command paletteCtrl+K");
    expect(rows[2]).toBe("Show keyboard shortcuts (this panel)Ctrl+?");
    expect(rows[10]).toBe("Switch to panel 1 (works through Ctrl+9)Ctrl+1");
    expect(rows[12]).toBe("Stop AI streaming or close any open modalEsc");
    expect(rows[13]).toBe("Switch to a workspace by nameCtrl+Kthen/ws+<name>");
  });

  it.each<[string, string[]]>([
    ["fund", ["Open AAPL → fundamentalsAAPL+FA", "Buffett-style fundamentals/fa <SYMBOL>"]],
    ["  WS+<", ["Switch to a workspace by nameCtrl+Kthen/ws+<name>"]],
    ["prt", []],
    ["port", ["Open portfolio tabCtrl+P", "Open Portfolio — Holdings + performancePORT"]],
  ])("the filter %j leaves %j", (text, rows) => {
    openSheet();
    fireEvent.change(filter(), { target: { value: text } });
    expect(rowTexts()).toEqual(rows);
    if (rows.length === 0)
      expect(screen.getByText(`No shortcuts match "${text.trim()}".`)).toBeInTheDocument();
  });

  it("hides sections left empty and starts with an empty filter after closing", () => {
    openSheet();
    fireEvent.change(filter(), { target: { value: "forget" } });
    expect(screen.getAllByTestId("shortcut-section").map((s) => s.querySelector("h3")?.textContent)).toEqual([
      "Memory",
    ]);
    act(() => useShortcutSheetStore.getState().close());
    act(() => useShortcutSheetStore.getState().openSheet());
    expect(filter()).toHaveValue("");
  });
});
