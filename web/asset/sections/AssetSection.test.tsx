import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AssetSection, SECTION_TIMEOUT_MS } from "./AssetSection";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const settle = () => act(async () => vi.advanceTimersByTimeAsync(0));
/** The fallback line is loaded on demand: let the module arrive, then render. */
async function fallbackShown(text: string) {
  await act(async () => {
    await import("./SectionFallback");
  });
  await settle();
  return screen.getByText(text);
}

function show(props: Partial<Parameters<typeof AssetSection>[0]>) {
  return render(
    <AssetSection loading={false} data={null} label="Market Structure" placeholder={<i>wait</i>} {...props}>
      <b>content</b>
    </AssetSection>,
  );
}

describe("asset section wrapper", () => {
  it.each([
    ["data", { data: { a: 1 } }, "content"],
    ["data while loading", { data: [1], loading: true }, "content"],
    ["an empty list while loading", { data: [], loading: true }, "wait"],
    ["nothing, not loading", {}, ""],
  ])("%s shows %j", async (_name, props, text) => {
    const { container } = show(props);
    await settle();
    expect(container.textContent).toBe(text);
  });

  it("a failed load shows the fallback line with its retry", async () => {
    const retry = vi.fn();
    show({ error: true, onRetry: retry });
    await settle();
    expect(await fallbackShown("Market Structure unavailable")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(retry).toHaveBeenCalledTimes(1);
  });

  it("a load without data turns into the fallback after the time-out, unless hidden", async () => {
    const { container, rerender } = show({ loading: true });
    await act(async () => vi.advanceTimersByTimeAsync(SECTION_TIMEOUT_MS - 1));
    expect(container.textContent).toBe("wait");
    await act(async () => vi.advanceTimersByTimeAsync(1));
    expect(await fallbackShown("Market Structure unavailable")).toBeInTheDocument();
    rerender(
      <AssetSection loading data={null} label="Market Structure" hideFallback>
        <b>content</b>
      </AssetSection>,
    );
    await act(async () => vi.advanceTimersByTimeAsync(SECTION_TIMEOUT_MS));
    expect(container.textContent).toBe("");
  });
});
