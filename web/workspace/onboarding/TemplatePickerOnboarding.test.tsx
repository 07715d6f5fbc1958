import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { onAppEvent } from "../../foundation/events";
import { UI_LOCALES } from "../../foundation/i18n";
import { analytics } from "../../telemetry";
import { applyDashboardTemplate } from "../workspaces/index";
import { findTemplate, PICKER_TEMPLATE_IDS } from "../workspaces/templates";
import { TEMPLATE_SHOWN_KEY } from "./storage";
import { TemplatePickerOnboarding } from "./TemplatePickerOnboarding";
import { cardWidgetLabels, widgetLabel } from "./widgetLabels";

vi.mock("../workspaces/index", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../workspaces/index")>()),
  applyDashboardTemplate: vi.fn(() => ({ templateId: "x", workspaceId: null, watchlistSeeded: true })),
}));

beforeEach(() => localStorage.clear());
afterEach(() => vi.mocked(applyDashboardTemplate).mockClear());

describe("TemplatePickerOnboarding", () => {
  it.each([
    [null, "macro"],
    ["onboarding-template-crypto", "crypto"],
  ])("after choosing %s, Continue applies %s to the current desk and says so", (card, templateId) => {
    const track = vi.spyOn(analytics, "track");
    const applied = vi.fn();
    const stop = onAppEvent("zuvo:onboarding-template-applied", applied);
    const onComplete = vi.fn();
    render(<TemplatePickerOnboarding onComplete={onComplete} />);
    expect(screen.getByTestId("onboarding-template-macro")).toHaveAttribute("aria-checked", "true");
    if (card) fireEvent.click(screen.getByTestId(card));
    fireEvent.click(screen.getByTestId("onboarding-template-continue"));
    expect(applyDashboardTemplate).toHaveBeenCalledWith(templateId, {
      createWorkspace: false,
      seedWatchlistIfEmpty: true,
    });
    expect(localStorage.getItem(TEMPLATE_SHOWN_KEY)).toBe("1");
    expect(applied).toHaveBeenCalledWith({ templateId, workspaceId: null });
    expect(track).toHaveBeenCalledWith("onboarding_template_picker_shown");
    expect(track).toHaveBeenCalledWith("onboarding_template_picked", { templateId });
    expect(onComplete).toHaveBeenCalledTimes(1);
    stop();
    track.mockRestore();
  });

  it("every widget of the offered desks has its own label in each language", () => {
    for (const id of PICKER_TEMPLATE_IDS) {
      for (const cell of findTemplate(id)?.layout ?? []) {
        for (const locale of UI_LOCALES)
          expect(widgetLabel(cell.i, locale)).not.toBe(cell.i.replace(/-/g, " "));
      }
    }
    expect(widgetLabel("some-new-widget", "de")).toBe("some new widget");
    const { shown, more } = cardWidgetLabels(["news", "crypto", "a", "b", "c", "d", "e", "f"], "es");
    expect(shown).toEqual(["Noticias", "Cripto", "a", "b", "c", "d"]);
    expect(more).toBe("+2");
  });
});
