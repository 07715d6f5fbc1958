import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { emitAppEvent, onAppEvent } from "../../foundation/events";
import { OPEN_TABS_KEY } from "../layout/storage";
import { reloadWorkspacesForTests, useWorkspaceStore } from "./pageStore";
import { ACTIVE_WORKSPACE_KEY, WORKSPACES_KEY } from "./store";
import type { Workspace } from "./types";
import { SAVED_CHECK_MS, WorkspaceSwitcher } from "./WorkspaceSwitcher";

const ws = (id: string, name: string, snapshot: Workspace["snapshot"] = {}): Workspace => ({
  id,
  name,
  icon: "Zap",
  createdAt: 1,
  updatedAt: 1,
  snapshot,
});

function stored(workspaces: Workspace[], active: string | null = null): void {
  localStorage.setItem(WORKSPACES_KEY, JSON.stringify(workspaces));
  if (active) localStorage.setItem(ACTIVE_WORKSPACE_KEY, active);
  reloadWorkspacesForTests();
}

const store = () => useWorkspaceStore.getState();
const chip = () => screen.getByTestId("workspace-chip");
const menuItems = () =>
  [...screen.getByRole("menu").querySelectorAll('[role^="menuitem"]')].map((item) => item.textContent ?? "");

afterEach(() => {
  localStorage.clear();
  reloadWorkspacesForTests();
});

describe("the chip and its menu", () => {
  it("with none active: the first eight workspaces in stored order, then new and manage", () => {
    stored(Array.from({ length: 10 }, (_, k) => ws(`w${k}`, `Desk ${k}`)));
    render(<WorkspaceSwitcher />);
    expect(chip()).toHaveTextContent("Workspace");
    expect(chip()).toHaveAttribute("title", "Pick a workspace");
    fireEvent.click(chip());
    expect(menuItems()).toEqual([
      ...Array.from({ length: 8 }, (_, k) => `Desk ${k}`),
      "New workspace",
      "Manage workspaces",
    ]);
  });

  it("with one active: save into it and detach join the menu", () => {
    stored([ws("a", "Alpha"), ws("b", "Beta")], "b");
    render(<WorkspaceSwitcher />);
    expect(chip()).toHaveTextContent("Beta");
    expect(chip()).toHaveAttribute("title", "Workspace: Beta");
    fireEvent.click(chip());
    expect(menuItems()).toEqual([
      "Alpha",
      "Beta",
      "New workspace",
      'Save current to "Beta"',
      "Manage workspaces",
      "Detach (use legacy layout)",
    ]);
    fireEvent.click(screen.getByRole("menuitem", { name: "Detach (use legacy layout)" }));
    expect(store().activeWorkspaceId).toBeNull();
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("with none stored says so; a press outside closes the menu", () => {
    stored([]);
    render(<WorkspaceSwitcher />);
    fireEvent.click(chip());
    expect(screen.getByRole("menu")).toHaveTextContent("No workspaces yet");
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("choosing one switches to it", () => {
    stored([ws("a", "Alpha"), ws("b", "Beta")]);
    render(<WorkspaceSwitcher />);
    fireEvent.click(chip());
    fireEvent.click(screen.getByRole("menuitemradio", { name: "Beta" }));
    expect(store().activeWorkspaceId).toBe("b");
    expect(chip()).toHaveTextContent("Beta");
  });

  it("saving shows the check for 1,800 ms", () => {
    vi.useFakeTimers();
    try {
      stored([ws("a", "Alpha")], "a");
      const saved: string[] = [];
      const off = onAppEvent("zuvo:workspace-saved", (detail) => saved.push(detail.id));
      render(<WorkspaceSwitcher />);
      fireEvent.click(chip());
      fireEvent.click(screen.getByRole("menuitem", { name: 'Save current to "Alpha"' }));
      off();
      expect(saved).toEqual(["a"]);
      expect(screen.getByTestId("workspace-saved-check")).toBeInTheDocument();
      act(() => vi.advanceTimersByTime(SAVED_CHECK_MS - 1));
      expect(screen.getByTestId("workspace-saved-check")).toBeInTheDocument();
      act(() => vi.advanceTimersByTime(1));
      expect(screen.queryByTestId("workspace-saved-check")).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe("switching by name", () => {
  beforeEach(() => stored([ws("c", "Crypto mac"), ws("m", "Macro desk"), ws("x", "mac")]));

  it.each([
    ["mac", "x"],
    ["  MAC ", "x"],
    ["ma", "m"],
    ["o m", "c"],
    ["   ", null],
    ["nothing", null],
  ])("%j switches to %s", (name, expected) => {
    render(<WorkspaceSwitcher />);
    act(() => emitAppEvent("zuvo:switch-workspace", { name }));
    expect(store().activeWorkspaceId).toBe(expected);
  });
});

describe("the create dialog", () => {
  const openCreate = () => {
    render(<WorkspaceSwitcher />);
    act(() => emitAppEvent("zuvo:open-create-workspace", {}));
    return screen.getByTestId("create-workspace-dialog");
  };

  it("is disabled for a blank name; with snapshot and activate off it adds an empty, inactive workspace", () => {
    stored([]);
    const dialog = openCreate();
    const create = within(dialog).getByRole("button", { name: "Create" });
    const name = within(dialog).getByPlaceholderText("Macro desk");
    expect(name).toHaveAttribute("maxLength", "48");
    expect(create).toBeDisabled();
    fireEvent.change(name, { target: { value: "   " } });
    expect(create).toBeDisabled();
    fireEvent.change(name, { target: { value: " Rates " } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Energy / commodities" }));
    fireEvent.click(within(dialog).getByLabelText("Snapshot current dashboard, watchlist & tabs"));
    fireEvent.click(within(dialog).getByLabelText("Activate immediately"));
    fireEvent.click(create);
    expect(store().workspaces.map((w) => [w.name, w.icon, w.snapshot])).toEqual([["Rates", "Fuel", {}]]);
    expect(store().activeWorkspaceId).toBeNull();
    expect(screen.queryByTestId("create-workspace-dialog")).toBeNull();
  });

  it("by default takes a snapshot with the ChartBar icon and switches to it", () => {
    stored([]);
    const dialog = openCreate();
    fireEvent.change(within(dialog).getByPlaceholderText("Macro desk"), { target: { value: "Desk" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Create" }));
    const created = store().getActive();
    expect(created).toMatchObject({ name: "Desk", icon: "ChartBar" });
    expect(created?.snapshot).toHaveProperty("activeTabs", []);
  });

  it("a refused create switches nowhere and keeps the dialog with its name", () => {
    stored([ws("a", "Alpha")], "a");
    localStorage.setItem(OPEN_TABS_KEY, JSON.stringify([{ title: "x".repeat(300_000) }]));
    const toasts: string[] = [];
    const off = onAppEvent("zuvo:toast", (detail) => toasts.push(`${detail.kind}:${detail.message}`));
    const dialog = openCreate();
    fireEvent.change(within(dialog).getByPlaceholderText("Macro desk"), { target: { value: "Huge" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Create" }));
    off();
    expect(toasts).toEqual(["error:Cannot save workspace: snapshot exceeds 256 KiB cap."]);
    expect(store().workspaces.map((w) => w.id)).toEqual(["a"]);
    expect(store().activeWorkspaceId).toBe("a");
    expect(
      within(screen.getByTestId("create-workspace-dialog")).getByPlaceholderText("Macro desk"),
    ).toHaveValue("Huge");
  });
});

describe("the manage dialog", () => {
  const openManage = () => {
    render(<WorkspaceSwitcher />);
    fireEvent.click(chip());
    fireEvent.click(screen.getByRole("menuitem", { name: "Manage workspaces" }));
    return screen.getByTestId("manage-workspaces-dialog");
  };
  const row = (dialog: HTMLElement, id: string) =>
    dialog.querySelector(`[data-workspace-id="${id}"]`) as HTMLElement;

  it("Escape in the rename field cancels the rename and leaves the dialog open; Enter renames", () => {
    stored([ws("a", "Alpha")]);
    const dialog = openManage();
    fireEvent.click(within(row(dialog, "a")).getByRole("button", { name: "Rename" }));
    const field = within(dialog).getByRole("textbox", { name: "Rename" });
    fireEvent.change(field, { target: { value: "Omega" } });
    fireEvent.keyDown(field, { key: "Escape" });
    expect(screen.getByTestId("manage-workspaces-dialog")).toBeInTheDocument();
    expect(row(dialog, "a")).toHaveTextContent("Alpha");
    expect(store().workspaces[0]?.name).toBe("Alpha");

    fireEvent.click(within(row(dialog, "a")).getByRole("button", { name: "Rename" }));
    const again = within(dialog).getByRole("textbox", { name: "Rename" });
    fireEvent.change(again, { target: { value: "Omega" } });
    fireEvent.keyDown(again, { key: "Enter" });
    expect(store().workspaces[0]?.name).toBe("Omega");
  });

  it("deletes only on the second, confirming click", () => {
    stored([ws("a", "Alpha"), ws("b", "Beta")]);
    const dialog = openManage();
    fireEvent.click(within(row(dialog, "a")).getByRole("button", { name: "Delete" }));
    expect(store().workspaces).toHaveLength(2);
    fireEvent.click(within(row(dialog, "a")).getByRole("button", { name: "Confirm delete" }));
    expect(store().workspaces.map((w) => w.id)).toEqual(["b"]);
  });

  it("with none stored points to the switcher", () => {
    stored([]);
    expect(openManage()).toHaveTextContent("No workspaces yet. Create one from the switcher.");
  });
});
