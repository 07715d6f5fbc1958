import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { emitAppEvent, onAppEvent } from "../../foundation/events";
import { AssetNotesSection } from "./AssetNotesSection";
import type { AssetNote, AssetNotesApi } from "./api";
import { createAssetNotesStore } from "./store";

const note = (id: string, content: string, extra: Partial<AssetNote> = {}): AssetNote => ({
  id,
  symbol: "AAPL",
  content,
  pinned: false,
  createdAt: "2026-01-01T00:00:00.000Z",
  updatedAt: "2026-01-01T00:00:00.000Z",
  ...extra,
});

function fakeApi(items: AssetNote[] = []): AssetNotesApi {
  return {
    listAssetNotes: vi.fn(async () => ({ items })),
    createAssetNote: vi.fn(async () => {
      throw new Error("offline");
    }),
    updateAssetNote: vi.fn(async () => {
      throw new Error("refused");
    }),
    togglePinAssetNote: vi.fn(async () => {
      throw new Error("refused");
    }),
    deleteAssetNote: vi.fn(async () => {}),
  };
}

// Toast listeners of this file's mounts, removed after each test: the window outlives the file.
const toastListeners: (() => void)[] = [];

function mount(api: AssetNotesApi, symbol = "aapl") {
  const { useAssetNotesStore: store } = createAssetNotesStore({ api });
  const toasts: string[] = [];
  const offToast = onAppEvent("zuvo:toast", (detail) => toasts.push(detail.message));
  toastListeners.push(offToast);
  const view = render(<AssetNotesSection symbol={symbol} compact store={store} />);
  return { store, toasts, view, offToast };
}

const composer = () => screen.getByTestId("asset-notes-composer") as HTMLTextAreaElement;
const button = (name: string) => screen.getByRole("button", { name });

afterEach(() => {
  for (const off of toastListeners.splice(0)) off();
  delete (window as { __noteScriptRan?: boolean }).__noteScriptRan;
});

describe("asset notes section", () => {
  it("loads its upper-cased symbol once and shows the empty state", async () => {
    const api = fakeApi();
    mount(api);
    expect(await screen.findByText("No notes yet for this symbol.")).toBeTruthy();
    expect(screen.getByText("Capture trade rationale, levels to watch, or earnings notes.")).toBeTruthy();
    expect(api.listAssetNotes).toHaveBeenCalledTimes(1);
    expect(api.listAssetNotes).toHaveBeenCalledWith({ symbol: "AAPL", limit: 100 });
  });

  it("offers Retry after a failed load and loads again", async () => {
    const api = fakeApi([note("a", "hello")]);
    vi.mocked(api.listAssetNotes).mockRejectedValueOnce(new Error("down"));
    mount(api);
    expect(await screen.findByText("Could not load notes.")).toBeTruthy();
    fireEvent.click(button("Retry"));
    expect(await screen.findByText("hello")).toBeTruthy();
    expect(screen.getByText("(1)")).toBeTruthy();
  });

  it("answers readiness for its symbol only and takes a pre-fill for it, cut to the limit", async () => {
    const api = fakeApi();
    const ready: unknown[] = [];
    const off = onAppEvent("zuvo:asset-notes-readiness", (detail) => {
      if (detail.phase === "ready") ready.push(detail.symbol);
    });
    mount(api);
    await screen.findByText("No notes yet for this symbol.");
    expect(ready).toEqual(["AAPL"]);
    act(() => emitAppEvent("zuvo:asset-notes-readiness", { symbol: "MSFT", phase: "request" }));
    act(() => emitAppEvent("zuvo:asset-notes-readiness", { symbol: "aapl", phase: "request" }));
    expect(ready).toEqual(["AAPL", "AAPL"]);
    off();

    act(() => emitAppEvent("zuvo:prefill-asset-note", { symbol: "MSFT", content: "other" }));
    expect(composer().value).toBe("");
    act(() => emitAppEvent("zuvo:prefill-asset-note", { symbol: "AAPL", content: "é".repeat(16_390) }));
    expect(composer().value).toBe("é".repeat(16_384));
    expect(screen.getByTestId("asset-notes-left").textContent).toBe("0 characters left");
    act(() => emitAppEvent("zuvo:prefill-asset-note", { symbol: "Aapl", content: "mine" }));
    expect(composer().value).toBe("mine");
    expect(screen.getByTestId("asset-notes-left").textContent).toBe("16,380 characters left");
    act(() => emitAppEvent("zuvo:prefill-asset-note", { symbol: "AAPL", content: "" }));
    expect(composer().value).toBe("mine");
  });

  it("cannot save a blank note; a failed save keeps the composer and the pin, and toasts", async () => {
    const api = fakeApi();
    const { toasts } = mount(api);
    await screen.findByText("No notes yet for this symbol.");
    fireEvent.change(composer(), { target: { value: "   \n " } });
    expect((button("Save note") as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(composer(), { target: { value: "  my thesis  " } });
    fireEvent.click(button("Pin"));
    await act(async () => fireEvent.click(button("Save note")));
    expect(api.createAssetNote).toHaveBeenCalledWith({ symbol: "AAPL", content: "my thesis", pinned: true });
    await vi.waitFor(() => expect(toasts).toEqual(["The note was not saved: offline"]));
    expect(composer().value).toBe("  my thesis  ");
    expect(button("Pinned").getAttribute("aria-pressed")).toBe("true");
    expect(screen.queryAllByTestId("asset-note")).toHaveLength(0);
  });

  it("a refused edit stays in edit mode with the typed text and the old note shown after cancel", async () => {
    const api = fakeApi([note("a", "old text")]);
    const { toasts } = mount(api);
    await screen.findByText("old text");
    fireEvent.click(button("Edit"));
    const editor = screen.getByTestId("asset-note-editor") as HTMLTextAreaElement;
    fireEvent.change(editor, { target: { value: " new text " } });
    const item = () => within(screen.getByTestId("asset-note"));
    await act(async () => fireEvent.click(item().getByRole("button", { name: "Save note" })));
    expect(api.updateAssetNote).toHaveBeenCalledWith("a", { content: "new text" });
    await vi.waitFor(() => expect(toasts).toEqual(["The note was not changed: refused"]));
    expect((screen.getByTestId("asset-note-editor") as HTMLTextAreaElement).value).toBe(" new text ");
    fireEvent.click(item().getByRole("button", { name: "Cancel" }));
    expect(screen.getByText("old text")).toBeTruthy();
  });

  it("keeps Pin, Edit and Delete off while a note has its temporary id", async () => {
    const api = fakeApi();
    vi.mocked(api.createAssetNote).mockReturnValue(new Promise(() => {}));
    mount(api);
    await screen.findByText("No notes yet for this symbol.");
    fireEvent.change(composer(), { target: { value: "pending" } });
    fireEvent.click(button("Save note"));
    const item = await screen.findByTestId("asset-note");
    expect(item.getAttribute("data-note-id")).toMatch(/^local-[0-9a-z]{8}$/);
    for (const name of ["Pin", "Edit", "Delete"]) {
      expect((within(item).getByRole("button", { name }) as HTMLButtonElement).disabled).toBe(true);
    }
    expect(screen.getByRole("button", { name: "Saving…" })).toBeTruthy();
  });

  it("renders a hostile note without running anything, links only for http(s)", async () => {
    const hostile = note(
      "h",
      '<img src="x" onerror="window.__noteScriptRan=true"><script>window.__noteScriptRan=true</script>\n\n' +
        "[bad](javascript:window.__noteScriptRan=true) [ok](https://example.com/a) [mail](mailto:a@b.c)\n\n" +
        "| a | b |\n| - | - |\n| 1 | 2 |",
    );
    mount(fakeApi([hostile]));
    const item = await screen.findByTestId("asset-note");
    expect(item.querySelector("script, img, [onerror]")).toBeNull();
    const links = [...item.querySelectorAll("a")].map((a) => a.getAttribute("href"));
    expect(links).toEqual(["https://example.com/a"]);
    expect(within(item).getByText("bad").tagName).toBe("SPAN");
    expect(item.querySelector("table td")?.textContent).toBe("1");
    expect((window as { __noteScriptRan?: boolean }).__noteScriptRan).toBeUndefined();
  });

  it("asks before deleting and removes the note on confirm", async () => {
    const api = fakeApi([note("a", "doomed")]);
    mount(api);
    await screen.findByText("doomed");
    fireEvent.click(within(screen.getByTestId("asset-note")).getByRole("button", { name: "Delete" }));
    expect(screen.getByText("Delete this note?")).toBeTruthy();
    expect(api.deleteAssetNote).not.toHaveBeenCalled();
    const dialog = screen.getByRole("dialog");
    fireEvent.click(within(dialog).getByRole("button", { name: "Delete" }));
    expect(api.deleteAssetNote).toHaveBeenCalledWith("a");
    await vi.waitFor(() => expect(screen.queryByText("doomed")).toBeNull());
  });
});
