import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MAX_FRAME_MS, revealRate, revealStep, useRevealedText } from "./reveal";

describe("revealStep", () => {
  it.each([
    // [shown, target, frame ms, carry] -> shown
    [0, 1000, 16, 0, Math.floor(((55 + 35 * Math.sqrt(1000)) * 16) / 1000)],
    [0, 30_000, 16, 0, Math.floor(((30_000 / 1.5) * 16) / 1000)],
    [0, 50, 100, 0, 3],
    [0, 2, 100, 0, 2],
    [10, 10, 16, 0, 10],
  ])("from %d towards %d in %d ms", (shown, target, ms, carry, expected) => {
    expect(revealStep({ shown, carry }, target, ms).shown).toBe(expected);
  });

  it("counts a long frame as 100 ms", () => {
    expect(revealStep({ shown: 0, carry: 0 }, 5000, 5000).shown).toBe(
      revealStep({ shown: 0, carry: 0 }, 5000, MAX_FRAME_MS).shown,
    );
  });

  it("carries fractions of a character to the next frame", () => {
    // 100 characters left at ~405 cps: 4 ms frames give 1.6 characters each.
    const first = revealStep({ shown: 0, carry: 0 }, 100, 4);
    expect(first.shown).toBe(1);
    const second = revealStep(first, 100, 4);
    expect(second.shown).toBe(3);
  });

  it("reveals at least 55 characters a second", () => {
    expect(revealRate(0)).toBe(55);
    let state = { shown: 0, carry: 0 };
    for (let i = 0; i < 60; i++) state = revealStep(state, 10_000, 1000 / 60);
    expect(state.shown).toBeGreaterThanOrEqual(55);
  });
});

function Probe({ text, streaming }: { text: string; streaming: boolean }) {
  return <p data-testid="shown">{useRevealedText(text, streaming)}</p>;
}

describe("useRevealedText", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["requestAnimationFrame", "cancelAnimationFrame", "performance", "Date"] });
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  const frames = (n: number) =>
    act(() => {
      for (let i = 0; i < n; i++) vi.advanceTimersToNextFrame();
    });

  it("reveals a long delta over several frames and all of it once streaming ends", () => {
    const text = "word ".repeat(200);
    const view = render(<Probe text={text} streaming />);
    frames(1);
    const afterOne = screen.getByTestId("shown").textContent!.length;
    expect(afterOne).toBeGreaterThan(0);
    expect(afterOne).toBeLessThan(text.length);
    frames(3);
    expect(screen.getByTestId("shown").textContent!.length).toBeGreaterThan(afterOne);
    view.rerender(<Probe text={text} streaming={false} />);
    expect(screen.getByTestId("shown").textContent).toBe(text);
  });

  it("starts again from the beginning when the text gets shorter", () => {
    const view = render(<Probe text={"a".repeat(40)} streaming />);
    frames(30);
    expect(screen.getByTestId("shown").textContent).toBe("a".repeat(40));
    view.rerender(<Probe text="bbbbbbbbbb" streaming />);
    frames(1);
    const shown = screen.getByTestId("shown").textContent!;
    expect(shown.length).toBeGreaterThan(0);
    expect(shown.length).toBeLessThanOrEqual(3);
    expect("bbbbbbbbbb".startsWith(shown)).toBe(true);
  });
});
