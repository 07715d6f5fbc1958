import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LAYOUT_SOURCE_KEY } from "../../dashboard/grid/storage";
import { emitAppEvent, onAppEvent } from "../../foundation/events";
import { useLocaleStore } from "../../foundation/i18n";
import { TemplatesSection } from "../../settings/TemplatesSection";
import { analytics } from "../../telemetry";
import { reloadWorkspacesForTests, useWorkspaceStore } from "./pageStore";
import { WORKSPACES_KEY } from "./store";
import { TemplatePicker } from "./TemplatePicker";
import { useTemplatePickerStore } from "./templatePickerStore";

const toasts: string[] = [];
let offToast: () => void = () => {};
const locale = useLocaleStore.getState().locale;

beforeEach(() => {
  localStorage.setItem(WORKSPACES_KEY, "[]");
  reloadWorkspacesForTests();
  toasts.length = 0;
  offToast = onAppEvent("zuvo:toast", (detail) => toasts.push(`${detail.kind}:${detail.message}`));
  vi.spyOn(analytics, "track").mockImplementation(() => {});
});

afterEach(() => {
  offToast();
  vi.restoreAllMocks();
  act(() => useTemplatePickerStore.getState().closePicker());
  useLocaleStore.setState({ locale });
  localStorage.clear();
  reloadWorkspacesForTests();
});

const picker = () => screen.getByTestId("template-picker");
const card = (id: string) => picker().querySelector(`[data-template-id="${id}"]`) as HTMLElement;

describe("the template picker", () => {
  it("opens on the bus event and offers the macro and crypto desks with their widget counts", () => {
    render(<TemplatePicker />);
    expect(screen.queryByTestId("template-picker")).toBeNull();
    act(() => emitAppEvent("zuvo:open-template-picker", {}));
    const cards = [...picker().querySelectorAll("[data-template-id]")].map((c) => c.textContent);
    expect(cards).toEqual([
      "Macro DeskYields, FX, energy and central-bank events at a glance.8 widgets",
      "Crypto TraderMajors, on-chain TVL, fear & greed, prediction markets.7 widgets",
    ]);
  });

  it("shows the Spanish names in Spanish", () => {
    useLocaleStore.setState({ locale: "es" });
    render(<TemplatePicker />);
    act(() => useTemplatePickerStore.getState().openPicker());
    expect(card("crypto")).toHaveTextContent("Mesa Cripto");
  });

  it("Apply replaces the layout, records the event, toasts and closes", () => {
    render(<TemplatePicker />);
    act(() => useTemplatePickerStore.getState().openPicker());
    fireEvent.click(card("macro"));
    const confirm = screen.getByTestId("template-confirm");
    expect(confirm).toHaveTextContent("Apply Macro Desk?");
    expect(confirm).toHaveTextContent("Your current layout will be replaced.");
    fireEvent.click(within(confirm).getByRole("button", { name: "Apply" }));
    expect(localStorage.getItem(LAYOUT_SOURCE_KEY)).toBe("template");
    expect(analytics.track).toHaveBeenCalledWith("template_applied", {
      templateId: "macro",
      createdWorkspace: false,
      watchlistSeeded: expect.any(Boolean),
    });
    expect(toasts).toEqual(["success:Macro Desk applied"]);
    expect(useTemplatePickerStore.getState().open).toBe(false);
    expect(useWorkspaceStore.getState().workspaces).toEqual([]);
  });

  it("Save as new workspace creates and activates it", () => {
    render(<TemplatePicker />);
    act(() => useTemplatePickerStore.getState().openPicker());
    fireEvent.click(card("crypto"));
    fireEvent.click(screen.getByRole("button", { name: "Save as new workspace" }));
    expect(useWorkspaceStore.getState().getActive()).toMatchObject({
      name: "Crypto Trader",
      icon: "Bitcoin",
    });
    expect(analytics.track).toHaveBeenCalledWith(
      "template_applied",
      expect.objectContaining({ createdWorkspace: true }),
    );
    expect(toasts).toEqual(["success:Crypto Trader applied"]);
  });

  it("Back returns to the cards, and closing forgets the pending choice", () => {
    render(<TemplatePicker />);
    act(() => useTemplatePickerStore.getState().openPicker());
    fireEvent.click(card("macro"));
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    expect(card("macro")).toBeInTheDocument();
    fireEvent.click(card("crypto"));
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByTestId("template-picker")).toBeNull();
    act(() => useTemplatePickerStore.getState().openPicker());
    expect(screen.queryByTestId("template-confirm")).toBeNull();
    expect(toasts).toEqual([]);
  });

  it("opens from its entry in Settings", () => {
    render(
      <>
        <TemplatesSection />
        <TemplatePicker />
      </>,
    );
    fireEvent.click(screen.getByRole("button", { name: /Browse layout templates/ }));
    expect(picker()).toHaveTextContent("Layout templates");
  });
});
