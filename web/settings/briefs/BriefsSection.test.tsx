import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { BriefsSection, SAVED_FLASH_MS } from "./BriefsSection";
import { ALL_BRIEFS_OFF, type BriefSwitches, type BriefsApi } from "./briefs";

vi.mock("../settingChange", () => ({ emitSettingChange: vi.fn() }));

interface Pending {
  body: BriefSwitches;
  resolve(): void;
  reject(error: Error): void;
}

let saves: Pending[];
let generated: number;

function fakeApi(read: BriefSwitches | null = ALL_BRIEFS_OFF): BriefsApi {
  return {
    readSwitches: async () => read,
    saveSwitches: (body) =>
      new Promise<void>((resolve, reject) => {
        saves.push({ body, resolve, reject });
      }),
    generateMorning: async () => {
      generated++;
    },
    fetchPresets: async () => [
      { id: "swing", labelEn: "Swing", labelEs: "Swing ES" },
      { id: "income", labelEn: "Income", labelEs: "Renta" },
    ],
    fetchCurrentPreset: async () => "income",
    choosePreset: async () => {},
  };
}

beforeEach(() => {
  vi.useFakeTimers();
  saves = [];
  generated = 0;
});
afterEach(() => vi.useRealTimers());

const toggle = (name: string) => screen.getByRole("button", { name });
const settle = () => act(async () => {});

it("two quick toggles whose first save fails: the second stays on and the saves go out in order", async () => {
  render(<BriefsSection api={fakeApi()} />);
  await settle();
  fireEvent.click(toggle("Pre-market brief"));
  await settle();
  fireEvent.click(toggle("Weekly review"));
  await settle();
  // Only the first save is out; the second waits for it.
  expect(saves.map((s) => s.body)).toEqual([{ ...ALL_BRIEFS_OFF, premarket: true }]);
  await act(async () => saves[0]!.reject(new Error("Service unavailable")));
  await settle();
  expect(saves.map((s) => s.body)).toEqual([
    { ...ALL_BRIEFS_OFF, premarket: true },
    { ...ALL_BRIEFS_OFF, weekly: true },
  ]);
  await act(async () => saves[1]!.resolve());
  expect(toggle("Pre-market brief").getAttribute("aria-pressed")).toBe("false");
  expect(toggle("Weekly review").getAttribute("aria-pressed")).toBe("true");
  expect(screen.getByRole("alert").textContent).toBe("Service unavailable");
  expect(generated).toBe(0);
});

it("turning the morning brief on asks for the first brief; turning it off does not; Saved flashes", async () => {
  render(<BriefsSection api={fakeApi({ ...ALL_BRIEFS_OFF })} />);
  await settle();
  fireEvent.click(toggle("Morning brief"));
  await settle();
  await act(async () => saves[0]!.resolve());
  expect(generated).toBe(1);
  expect(screen.getByTestId("brief-morning").textContent).toContain("Saved");
  await act(async () => vi.advanceTimersByTime(SAVED_FLASH_MS));
  expect(screen.getByTestId("brief-morning").textContent).not.toContain("Saved");
  fireEvent.click(toggle("Morning brief"));
  await settle();
  await act(async () => saves[1]!.resolve());
  expect(saves[1]!.body.morning).toBe(false);
  expect(generated).toBe(1);
});

it("a failed save without a message restores the switch and says Save failed", async () => {
  render(<BriefsSection api={fakeApi({ ...ALL_BRIEFS_OFF, weekly: true })} />);
  await settle();
  fireEvent.click(toggle("Weekly review"));
  expect(toggle("Weekly review").getAttribute("aria-pressed")).toBe("false");
  await settle();
  await act(async () => saves[0]!.reject(new Error("")));
  expect(toggle("Weekly review").getAttribute("aria-pressed")).toBe("true");
  expect(screen.getByRole("alert").textContent).toBe("Save failed");
});

it("the current preset is highlighted and a chosen one becomes current", async () => {
  render(<BriefsSection api={fakeApi()} />);
  await settle();
  expect(screen.getByTestId("agent-preset-income").getAttribute("aria-pressed")).toBe("true");
  fireEvent.click(screen.getByTestId("agent-preset-swing"));
  await settle();
  expect(screen.getByTestId("agent-preset-swing").getAttribute("aria-pressed")).toBe("true");
  expect(screen.getByTestId("agent-preset-income").getAttribute("aria-pressed")).toBe("false");
});
