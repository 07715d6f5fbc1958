import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, type MockInstance, vi } from "vitest";
import { useDashboardStore } from "../../dashboard";
import { analytics, crashBreadcrumbs } from "../../telemetry";
import { WORKSPACES_KEY } from "../workspaces/store";
import { AuthScreen } from "./AuthScreen";
import { CAROUSEL_EVERY_MS, CAROUSEL_FADE_MS, OnboardingFlow } from "./OnboardingFlow";
import { runReplay } from "./replay";
import { INTRO_STEP_KEY, isTemplateStepDone, TEMPLATE_SHOWN_KEY } from "./storage";

// Canvas charts do not draw in this document.
vi.mock("./MiniChart", () => ({ MiniChart: () => null }));

function stubReducedMotion(reduce: boolean) {
  vi.stubGlobal(
    "matchMedia",
    (query: string) =>
      ({
        matches: reduce && query.includes("reduce"),
        addEventListener: () => {},
        removeEventListener: () => {},
      }) as unknown as MediaQueryList,
  );
}

let track: MockInstance<typeof analytics.track>;

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  crashBreadcrumbs.clear();
  // Loading already: the screens ask nothing of the network here.
  useDashboardStore.setState({ data: null, loading: true });
  track = vi.spyOn(analytics, "track");
  stubReducedMotion(false);
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  track.mockRestore();
});

const events = (name: string) => track.mock.calls.filter(([event]) => event === name).map(([, meta]) => meta);
const flow = () => screen.getByTestId("onboarding-flow");

describe("OnboardingFlow", () => {
  it("stores the step on every change and resumes there", () => {
    const first = render(<OnboardingFlow onComplete={vi.fn()} onSkip={vi.fn()} />);
    expect(flow()).toHaveAttribute("data-step", "welcome");
    expect(localStorage.getItem(INTRO_STEP_KEY)).toBe("0");
    fireEvent.click(screen.getByTestId("onboarding-continue"));
    expect(localStorage.getItem(INTRO_STEP_KEY)).toBe("1");
    first.unmount();

    render(<OnboardingFlow onComplete={vi.fn()} onSkip={vi.fn()} />);
    expect(flow()).toHaveAttribute("data-step", "proof");
    fireEvent.click(screen.getByTestId("onboarding-back"));
    expect(flow()).toHaveAttribute("data-step", "welcome");
    expect(localStorage.getItem(INTRO_STEP_KEY)).toBe("0");
    expect(crashBreadcrumbs.recorded().map((crumb) => crumb.message)).toEqual([
      "step:welcome",
      "step:proof",
      "step:proof",
      "step:welcome",
    ]);
  });

  it.each(["5", "x", "-1"])("a stored step of %s starts at the welcome step", (stored) => {
    localStorage.setItem(INTRO_STEP_KEY, stored);
    render(<OnboardingFlow onComplete={vi.fn()} onSkip={vi.fn()} />);
    expect(flow()).toHaveAttribute("data-step", "welcome");
  });

  it("Create account skips from either step and forgets the step", () => {
    for (const atProof of [false, true]) {
      localStorage.setItem(INTRO_STEP_KEY, atProof ? "1" : "0");
      const onSkip = vi.fn();
      const onComplete = vi.fn();
      const view = render(<OnboardingFlow onComplete={onComplete} onSkip={onSkip} />);
      fireEvent.click(screen.getByTestId("onboarding-skip"));
      expect(onSkip).toHaveBeenCalledTimes(1);
      expect(onComplete).not.toHaveBeenCalled();
      expect(localStorage.getItem(INTRO_STEP_KEY)).toBeNull();
      expect(events("onboarding_skipped").at(-1)).toEqual({
        atStep: atProof ? 2 : 1,
        atStepId: atProof ? "proof" : "welcome",
        reason: "skip_button",
      });
      view.unmount();
    }
  });

  it("completing the second step ends it with the replayed steps counted", () => {
    const onComplete = vi.fn();
    render(<OnboardingFlow onComplete={onComplete} onSkip={vi.fn()} />);
    fireEvent.click(screen.getByTestId("onboarding-continue"));
    fireEvent.click(screen.getByTestId("onboarding-back"));
    fireEvent.click(screen.getByTestId("onboarding-continue"));
    fireEvent.click(screen.getByTestId("onboarding-continue"));
    expect(onComplete).toHaveBeenCalledTimes(1);
    expect(localStorage.getItem(INTRO_STEP_KEY)).toBeNull();
    expect(events("onboarding_completed")).toEqual([
      expect.objectContaining({ replayedSteps: [0], locale: "en" }),
    ]);
    expect(
      events("onboarding_step_viewed").map((meta) => (meta as { step: number } | undefined)?.step),
    ).toEqual([1, 2, 1, 2]);
  });

  it.each([
    [false, true],
    [true, false],
  ])("with reduced motion %s the bands move %s and the carousel advances by itself accordingly", (reduce, moving) => {
    stubReducedMotion(reduce);
    render(<OnboardingFlow onComplete={vi.fn()} onSkip={vi.fn()} />);
    act(() => vi.advanceTimersByTime(1_000));
    for (const band of ["band-us", "band-fx", "band-eu"]) {
      expect(screen.getByTestId(band).querySelector("[data-moving]")).toHaveAttribute(
        "data-moving",
        String(moving),
      );
    }
    const carousel = screen.getByTestId("onboarding-carousel");
    expect(carousel).toHaveAttribute("data-slide", "SPY");
    act(() => vi.advanceTimersByTime(CAROUSEL_EVERY_MS + CAROUSEL_FADE_MS));
    expect(carousel).toHaveAttribute("data-slide", moving ? "NVDA" : "SPY");
  });
});

describe("replay", () => {
  it("shows the steps, types the answer, and stopping clears its timer", () => {
    const seen: string[] = [];
    const plan = { steps: 2, answerChars: 3, firstStepMs: 200, stepEveryMs: 280, charMs: 10 };
    runReplay(plan, (s) => seen.push(`${s.steps}/${s.chars}${s.done ? "!" : ""}`));
    vi.advanceTimersByTime(199);
    expect(seen).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(seen).toEqual(["1/0"]);
    vi.advanceTimersByTime(280 + 40);
    expect(seen).toEqual(["1/0", "2/0", "2/1", "2/2", "2/3", "2/3!"]);
    expect(vi.getTimerCount()).toBe(0);

    const stop = runReplay(plan, () => {});
    vi.advanceTimersByTime(250);
    expect(vi.getTimerCount()).toBe(1);
    stop();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("AuthScreen", () => {
  it("carries the typed e-mail to the reset form and back, and records each mode", () => {
    render(<AuthScreen initialMode="login" />);
    expect(screen.getByTestId("sign-in-screen")).toHaveAttribute("data-mode", "login");
    fireEvent.click(screen.getByTestId("login-email-option"));
    fireEvent.change(screen.getByLabelText("Email"), { target: { value: "ann@example.com" } });
    fireEvent.click(screen.getByTestId("login-forgot"));
    expect(screen.getByTestId("sign-in-screen")).toHaveAttribute("data-mode", "forgot");
    expect(screen.getByLabelText("Email")).toHaveValue("ann@example.com");
    fireEvent.change(screen.getByLabelText("Email"), { target: { value: "bo@example.com" } });
    fireEvent.click(screen.getByRole("button", { name: /sign in/i }));
    expect(screen.getByTestId("sign-in-screen")).toHaveAttribute("data-mode", "login");
    expect(screen.getByLabelText("Email")).toHaveValue("bo@example.com");
    fireEvent.click(screen.getByTestId("login-to-register"));
    expect(screen.getByTestId("sign-in-screen")).toHaveAttribute("data-mode", "register");
    expect(events("auth_screen_shown")).toEqual([
      { mode: "login" },
      { mode: "forgot" },
      { mode: "login" },
      { mode: "register" },
    ]);
  });
});

describe("isTemplateStepDone", () => {
  const named = (...names: string[]) => JSON.stringify(names.map((name, i) => ({ id: `w${i}`, name })));
  it.each([
    ["nothing stored", null, null, false],
    ["the picker was used", "1", null, true],
    ["an unparsable list", null, "{oops", false],
    ["a list that is not a list", null, '{"name":"Mine"}', false],
    ["an empty list", null, "[]", false],
    ["only the seeded desks and Today", null, named("Macro desk", "Crypto trader", "Today"), false],
    ["one custom workspace", null, named("Macro desk", "My desk"), true],
  ])("%s → %s", (_, shown, list, done) => {
    if (shown !== null) localStorage.setItem(TEMPLATE_SHOWN_KEY, shown);
    if (list !== null) localStorage.setItem(WORKSPACES_KEY, list);
    expect(isTemplateStepDone()).toBe(done);
  });

  it("storage that throws counts as not done", () => {
    const spy = vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    expect(isTemplateStepDone()).toBe(false);
    spy.mockRestore();
  });
});
