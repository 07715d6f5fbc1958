import { act, fireEvent, render, screen } from "@testing-library/react";
import { emitAppEvent } from "../../foundation/events";
import { type ToastEvent, ToastHost } from "./ToastHost";

function raise(toast: ToastEvent | Record<string, unknown>): void {
  act(() => emitAppEvent("zuvo:toast", toast as ToastEvent));
}

const messages = () => screen.queryAllByRole("status").map((element) => element.textContent);

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("ToastHost", () => {
  it("renders nothing while empty", () => {
    const { container } = render(<ToastHost />);
    expect(container).toBeEmptyDOMElement();
  });

  it("keeps the last three of four toasts raised in quick succession, newest last", () => {
    render(<ToastHost />);
    for (const message of ["one", "two", "three", "four"]) raise({ kind: "info", message });
    expect(messages()).toEqual(["two", "three", "four"]);
  });

  it("removes a default toast between 4,000 and 4,250 ms after it was raised", () => {
    render(<ToastHost />);
    raise({ kind: "success", message: "saved" });
    act(() => vi.advanceTimersByTime(3_999));
    expect(messages()).toEqual(["saved"]);
    act(() => vi.advanceTimersByTime(251));
    expect(messages()).toEqual([]);
  });

  it("lets a 10,000 ms toast outlive two default toasts raised with it", () => {
    render(<ToastHost />);
    raise({ kind: "warn", message: "long", ttl: 10_000 });
    raise({ kind: "info", message: "a" });
    raise({ kind: "info", message: "b" });
    act(() => vi.advanceTimersByTime(4_250));
    expect(messages()).toEqual(["long"]);
    act(() => vi.advanceTimersByTime(5_500));
    expect(messages()).toEqual(["long"]);
    act(() => vi.advanceTimersByTime(500));
    expect(messages()).toEqual([]);
  });

  it.each([0, -5, Number.NaN, "3000"])("treats a ttl of %s as the default lifetime", (ttl) => {
    render(<ToastHost />);
    raise({ kind: "error", message: "x", ttl });
    act(() => vi.advanceTimersByTime(3_750));
    expect(messages()).toEqual(["x"]);
    act(() => vi.advanceTimersByTime(500));
    expect(messages()).toEqual([]);
  });

  it("marks each toast with its kind and dismisses it at once", () => {
    render(<ToastHost />);
    raise({ kind: "warn", message: "careful" });
    raise({ kind: "error", message: "broken" });
    const [warn, error] = screen.getAllByRole("status");
    expect(warn).toHaveAttribute("data-toast-kind", "warn");
    expect(error).toHaveAttribute("data-toast-kind", "error");
    fireEvent.click(screen.getAllByRole("button", { name: "Dismiss" })[0]!);
    expect(messages()).toEqual(["broken"]);
  });

  it.each([
    { kind: "fatal", message: "x" },
    { kind: "info" },
    { message: "x" },
    null,
  ])("ignores the malformed detail %j", (detail) => {
    render(<ToastHost />);
    act(() => window.dispatchEvent(new CustomEvent("zuvo:toast", { detail })));
    expect(messages()).toEqual([]);
  });
});
