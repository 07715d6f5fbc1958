import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "../session/api";
import { deferred } from "../test/deferred";
import { AlertComposer, parseThreshold } from "./AlertComposer";
import { useAlertRulesStore } from "./index";
import { rule } from "./testing";
import type { AlertRuleInput, AlertRuleLimits } from "./types";

vi.mock("../foundation/platform", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../foundation/platform")>()),
  DEVICE_OS: "linux",
}));

const pristine = useAlertRulesStore.getState();
const create = vi.fn(async (_input: AlertRuleInput) => rule("r1"));
const loadLimits = vi.fn(async () => {});

beforeEach(() => {
  create.mockClear();
  loadLimits.mockClear();
  useAlertRulesStore.setState({ create, loadLimits, limits: null });
});
afterEach(() => useAlertRulesStore.setState(pristine, true));

const limits = (fields: Partial<AlertRuleLimits>): AlertRuleLimits => ({
  isUnlimited: false,
  remaining: 5,
  activeCount: 5,
  limit: 10,
  ...fields,
});
const createButton = () => screen.getByRole("button", { name: /Create alert|Creating…|Limit reached/ });
const preview = () => screen.getByTestId("alert-composer-preview").textContent;

describe("AlertComposer", () => {
  it.each([
    ["", null],
    [" ", null],
    ["12abc", null],
    ["Infinity", null],
    [" 1e3 ", 1000],
    ["-0.5", -0.5],
  ])("the threshold text %j counts as %s", (typed, value) => {
    expect(parseThreshold(typed)).toBe(value);
  });

  it.each([
    ["", "Preview…", true],
    [" ", "Preview…", true],
    ["Infinity", "Preview…", true],
    ["1e3", "Alert when NVDA > $1,000", false],
    ["-0.5", "Alert when NVDA > $-0.5", false],
  ])("a threshold field holding %j: preview %j, button disabled %s", (typed, sentence, disabled) => {
    render(<AlertComposer open onClose={() => {}} initialSymbol="nvda" />);
    fireEvent.change(screen.getByLabelText("Price threshold"), { target: { value: typed } });
    expect(preview()).toBe(sentence);
    expect(createButton()).toHaveProperty("disabled", disabled);
  });

  it("opens on the prefill (a CHANGE_GT of 4.5), focuses the symbol and reloads the limits", async () => {
    render(
      <AlertComposer
        open
        onClose={() => {}}
        initialSymbol="btc-usd"
        initialOperator="CHANGE_GT"
        initialThreshold={4.5}
        initialMessage="  rotate  "
      />,
    );
    expect(screen.getByLabelText("Symbol")).toHaveValue("BTC-USD");
    await waitFor(() => expect(screen.getByLabelText("Symbol")).toHaveFocus());
    expect(screen.getByLabelText("Percent threshold")).toHaveValue(4.5);
    expect(screen.getByRole("combobox", { name: "Operator" })).toHaveValue("CHANGE_GT");
    expect(preview()).toBe("Alert when BTC-USD day change > 4.5% — rotate");
    expect(screen.getByLabelText("Notify on this computer")).toBeChecked();
    expect(screen.getByLabelText("Send email")).not.toBeChecked();
    expect(loadLimits).toHaveBeenCalledTimes(1);
  });

  it("every opening starts again from the prefill", async () => {
    const user = userEvent.setup();
    const { rerender } = render(<AlertComposer open onClose={() => {}} initialSymbol="AAPL" />);
    await user.clear(screen.getByLabelText("Symbol"));
    await user.type(screen.getByLabelText("Symbol"), "tsla");
    rerender(<AlertComposer open={false} onClose={() => {}} initialSymbol="AAPL" />);
    rerender(<AlertComposer open onClose={() => {}} initialSymbol="AAPL" />);
    expect(screen.getByLabelText("Symbol")).toHaveValue("AAPL");
    expect(loadLimits).toHaveBeenCalledTimes(2);
  });

  it.each([
    [limits({}), "5/10 active rules", "Create alert", false],
    [limits({ remaining: 0, activeCount: 10 }), "10/10 active rules", "Limit reached", true],
    [limits({ isUnlimited: true, remaining: null }), null, "Create alert", false],
  ])("limits %j", (known, line, label, disabled) => {
    useAlertRulesStore.setState({ limits: known });
    render(<AlertComposer open onClose={() => {}} initialSymbol="NVDA" initialThreshold={1} />);
    if (line === null) expect(screen.queryByText(/active rules/)).toBeNull();
    else expect(screen.getByText(line)).toBeInTheDocument();
    expect(createButton()).toHaveTextContent(label);
    expect(createButton()).toHaveProperty("disabled", disabled);
  });

  it("creates once however often clicked while saving, then closes", async () => {
    const answer = deferred<ReturnType<typeof rule>>();
    create.mockReturnValueOnce(answer.promise);
    const onClose = vi.fn();
    render(<AlertComposer open onClose={onClose} initialSymbol=" nvda " initialThreshold={200} />);
    const button = createButton();
    act(() => {
      button.click();
      button.click();
    });
    expect(createButton()).toHaveTextContent("Creating…");
    expect(createButton()).toBeDisabled();
    await act(async () => answer.resolve(rule("r1")));
    expect(create.mock.calls).toEqual([
      [{ symbol: "NVDA", operator: "GT", threshold: 200, deliverPush: true, deliverEmail: false }],
    ]);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("shows the service's refusal as an alert and stays open", async () => {
    create.mockRejectedValueOnce(
      new ApiError(403, "/alert-rules", "POST", "Alert limit reached: at most 10 alert rules"),
    );
    const onClose = vi.fn();
    const user = userEvent.setup();
    render(<AlertComposer open onClose={onClose} initialSymbol="NVDA" initialThreshold={200} />);
    await user.click(createButton());
    expect(await screen.findByRole("alert")).toHaveTextContent("Alert limit reached: at most 10 alert rules");
    expect(onClose).not.toHaveBeenCalled();
    expect(createButton()).toBeEnabled();
  });
});
