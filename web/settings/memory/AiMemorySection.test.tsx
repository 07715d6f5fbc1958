import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { type ReactNode, Suspense, use } from "react";
import { expect, it, vi } from "vitest";
import { deferred } from "../../test/deferred";
import { AiMemorySection } from "./AiMemorySection";
import type { MemoryFact, MemoryFactsApi } from "./memoryFactsApi";
import { requestMemoryForget } from "./pendingForget";

const fact = (id: string, type: string, symbols: string[]): MemoryFact => ({
  id,
  type,
  content: `fact ${id}`,
  symbols,
  recordedAt: "2026-03-04T05:06:07Z",
});

const FACTS = [
  fact("1", "opinion", ["NVDA"]),
  fact("2", "position", ["nvda", "AMD"]),
  fact("3", "goal", []),
  fact("4", "decision", ["TSLA"]),
];

function fakeApi(list: MemoryFact[] = FACTS) {
  let facts = [...list];
  return {
    fetchMemoryFacts: vi.fn(async () => ({ facts })),
    deleteMemoryFact: vi.fn(async (id: string) => {
      facts = facts.filter((f) => f.id !== id);
    }),
    clearMemoryFacts: vi.fn(async () => {
      facts = [];
    }),
    deleteMemoryFactsBulk: vi.fn(async () => ({ deleted: 0, attempted: 0 })),
    injectMemoryFacts: vi.fn(),
    replaceMemoryFacts: vi.fn(),
  } satisfies MemoryFactsApi;
}

const settle = () => act(async () => {});

it("a forget request sent before the section exists opens the NVDA confirmation under All once the list is there", async () => {
  requestMemoryForget({ symbol: " nvda " });
  const list = deferred<{ facts: MemoryFact[] }>();
  const api = fakeApi();
  api.fetchMemoryFacts.mockReturnValueOnce(list.promise);
  render(<AiMemorySection api={api} />);
  expect(screen.queryByTestId("memory-delete-matching-confirm")).toBeNull();
  await act(async () => list.resolve({ facts: FACTS }));
  const dialog = screen.getByTestId("memory-delete-matching-confirm");
  expect(dialog.textContent).toContain("This will permanently delete 2 facts matching:");
  expect(dialog.textContent).toContain("Symbol: NVDA");
  expect(dialog.textContent).not.toContain("Category:");
  expect(screen.getByRole("button", { name: "All" }).getAttribute("aria-pressed")).toBe("true");

  api.deleteMemoryFactsBulk.mockResolvedValueOnce({ deleted: 1, attempted: 2 });
  fireEvent.click(within(dialog).getByRole("button", { name: "Delete 2" }));
  await settle();
  expect(api.deleteMemoryFactsBulk.mock.calls).toEqual([[{ symbol: "NVDA" }]]);
  expect(api.fetchMemoryFacts).toHaveBeenCalledTimes(2);
  expect(screen.queryByTestId("memory-delete-matching-confirm")).toBeNull();
  expect(screen.getByRole("alert").textContent).toBe(
    "Deleted 1 of 2 matching facts. Some upstream failures occurred — try again to retry.",
  );

  // Taken once: a later mount opens nothing.
  render(<AiMemorySection api={fakeApi()} />);
  await settle();
  expect(screen.getAllByTestId("settings-memory")).toHaveLength(2);
  expect(screen.queryByTestId("memory-delete-matching-confirm")).toBeNull();
});

// Before the list arrives the section's first render may be thrown away (the panel suspends again) or
// the section may be mounted twice: the request must still open its confirmation, once.
it.each([
  {
    before: "a first render thrown away",
    open: async (api: MemoryFactsApi) => {
      const chunk = deferred();
      const Suspends = (): ReactNode => use(chunk.promise) ?? null;
      await act(async () => {
        render(
          <Suspense fallback={null}>
            <AiMemorySection api={api} />
            <Suspends />
          </Suspense>,
        );
      });
      await act(async () => chunk.resolve());
      await settle();
    },
  },
  {
    before: "a mount taken down before its list",
    open: async (api: MemoryFactsApi) => {
      const early = fakeApi();
      early.fetchMemoryFacts.mockReturnValueOnce(new Promise(() => {}));
      render(<AiMemorySection api={early} />).unmount();
      render(<AiMemorySection api={api} />);
      await settle();
    },
  },
])("a forget request survives $before", async ({ open }) => {
  requestMemoryForget({ symbol: "NVDA" });
  await open(fakeApi());
  expect(screen.getAllByTestId("memory-delete-matching-confirm")).toHaveLength(1);
  expect(screen.getByTestId("memory-delete-matching-confirm").textContent).toContain(
    "permanently delete 2 facts matching:",
  );
});

it("a failed single delete keeps the row; Forget all empties the list only after the service did", async () => {
  const api = fakeApi();
  api.deleteMemoryFact.mockRejectedValueOnce(new Error(""));
  render(<AiMemorySection api={api} />);
  await settle();
  fireEvent.click(screen.getAllByRole("button", { name: "Forget this fact" })[0]!);
  await settle();
  expect(screen.getAllByTestId("memory-fact")).toHaveLength(4);
  // The remembered facts are hidden from session recordings.
  expect(screen.getAllByTestId("memory-fact")[0]!.closest("ul")?.hasAttribute("data-ph-mask")).toBe(true);
  expect(screen.getByRole("alert").textContent).toBe("Failed to delete fact");

  api.clearMemoryFacts.mockRejectedValueOnce(new Error("Upstream down"));
  fireEvent.click(screen.getByRole("button", { name: "Forget all" }));
  const dialog = screen.getByTestId("memory-forget-all-confirm");
  expect(dialog.textContent).toContain(
    "This will permanently delete all 4 facts the AI has remembered about you.",
  );
  fireEvent.click(within(dialog).getByRole("button", { name: "Forget all" }));
  await settle();
  expect(screen.getAllByTestId("memory-fact")).toHaveLength(4);
  expect(screen.getAllByRole("alert").map((alert) => [dialog.contains(alert), alert.textContent])).toEqual([
    [true, "Upstream down"],
  ]);
  fireEvent.click(within(dialog).getByRole("button", { name: "Forget all" }));
  await settle();
  expect(screen.queryByTestId("memory-fact")).toBeNull();
  expect(screen.getByText("No facts stored yet.")).toBeTruthy();
});

it("the category and symbol filter the list and offer the matching delete; All with no symbol offers none", async () => {
  render(<AiMemorySection api={fakeApi()} />);
  await settle();
  expect(screen.queryByTestId("memory-delete-matching")).toBeNull();
  fireEvent.click(screen.getByRole("button", { name: "Insights" }));
  fireEvent.change(screen.getByLabelText("Filter by symbol (e.g. AAPL, MSFT)…"), {
    target: { value: "tsla" },
  });
  expect(screen.getAllByTestId("memory-fact").map((row) => row.textContent)).toEqual([
    "decision2026-03-04fact 4TSLA",
  ]);
  expect(screen.getByTestId("memory-count").textContent).toBe("1 of 4 facts");
  expect(screen.getByTestId("memory-delete-matching").textContent).toBe("Delete 1 matching fact");
  fireEvent.change(screen.getByLabelText("Filter by symbol (e.g. AAPL, MSFT)…"), {
    target: { value: "AMD" },
  });
  expect(screen.getByText("No facts match your filter.")).toBeTruthy();
});

it("a failed matching delete shows its error in the dialog, which a cancel clears", async () => {
  const api = fakeApi();
  api.deleteMemoryFactsBulk.mockRejectedValueOnce(new Error(""));
  render(<AiMemorySection api={api} />);
  await settle();
  fireEvent.change(screen.getByLabelText("Filter by symbol (e.g. AAPL, MSFT)…"), {
    target: { value: "nvda" },
  });
  fireEvent.click(screen.getByTestId("memory-delete-matching"));
  const dialog = screen.getByTestId("memory-delete-matching-confirm");
  fireEvent.click(within(dialog).getByRole("button", { name: "Delete 2" }));
  await settle();
  expect(screen.getAllByRole("alert").map((alert) => [dialog.contains(alert), alert.textContent])).toEqual([
    [true, "Failed to delete matching facts"],
  ]);
  expect(screen.getAllByTestId("memory-fact")).toHaveLength(2);
  // A palette request opening the other dialog meanwhile shows it without that failure.
  act(() => requestMemoryForget({ all: true }));
  await settle();
  expect(within(screen.getByTestId("memory-forget-all-confirm")).queryByRole("alert")).toBeNull();
  fireEvent.click(
    within(screen.getByTestId("memory-forget-all-confirm")).getByRole("button", { name: "Cancel" }),
  );

  fireEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));
  fireEvent.click(screen.getByTestId("memory-delete-matching"));
  expect(screen.getByTestId("memory-delete-matching-confirm").textContent).toContain("Symbol: NVDA");
  expect(screen.queryByRole("alert")).toBeNull();
});
