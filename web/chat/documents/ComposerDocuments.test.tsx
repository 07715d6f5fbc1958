import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { patchActiveTab, resetPanelStore, useChatStore } from "../panel/testing";
import type { DocumentScope, PendingAttachment, RecentDocumentsState } from "../types";
import { AttachButton, attachableFiles, ComposerDocuments } from "./ComposerDocuments";
import type { ChatAttachment } from "./records";

vi.mock("../index", () => import("../panel/testing"));

const scope: DocumentScope = { userId: "u1", workspaceId: "w1", tabId: "t", generation: 1 };
const future = new Date(Date.now() + 86_400_000).toISOString();
const row = (over: Partial<ChatAttachment> = {}): ChatAttachment => ({
  id: "att-1",
  filename: "10-K.pdf",
  mimeType: "application/pdf",
  sizeBytes: 10,
  status: "READY",
  pageCount: 12,
  errorMessage: null,
  createdAt: "2026-01-01T00:00:00.000Z",
  expiresAt: future,
  ...over,
});

const actions = () => {
  const spies = {
    openRecentDocuments: vi.fn(),
    closeRecentDocuments: vi.fn(() => patchActiveTab({ recentDocuments: { kind: "closed" } })),
    selectRecentDocument: vi.fn(),
    attachFiles: vi.fn(),
    removeAttachment: vi.fn(),
  };
  useChatStore.setState(spies);
  return spies;
};

const view = () =>
  render(<ComposerDocuments isStreaming={false} fileError={null} onDismissFileError={() => {}} />);

beforeEach(() => {
  resetPanelStore();
});

describe("the recent documents chooser", () => {
  it.each<[string, RecentDocumentsState, string]>([
    ["loading", { kind: "loading", scope }, "Loading documents…"],
    ["error", { kind: "error", scope }, "Document unavailable. Retry or remove the selection."],
    ["empty", { kind: "loaded", scope, rows: [], selecting: null, error: false }, "No recent documents."],
  ])("shows the %s state", (_, chooser, text) => {
    actions();
    patchActiveTab({ recentDocuments: chooser });
    view();
    expect(screen.getByRole("dialog", { name: "Recent docs" })).toBeTruthy();
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("enables Select only for usable rows not yet pending while nothing is selecting", () => {
    const spies = actions();
    patchActiveTab({
      pendingAttachments: [{ ...row({ id: "att-p", filename: "p.pdf" }), origin: "recent", scope }],
      recentDocuments: {
        kind: "loaded",
        scope,
        selecting: null,
        error: false,
        rows: [
          row(),
          row({ id: "att-p", filename: "p.pdf" }),
          row({ id: "att-e", filename: "e.pdf", expiresAt: "2020-01-01T00:00:00.000Z" }),
          row({ id: "att-w", filename: "w.pdf", status: "PROCESSING" }),
        ],
      },
    });
    view();
    const buttons = screen.getAllByTestId("recent-doc").map((li) => li.querySelector("button")!);
    expect(buttons.map((b) => [b.textContent, b.disabled])).toEqual([
      ["Select", false],
      ["Selected", true],
      ["Select", true],
      ["Select", true],
    ]);
    expect(screen.getByText(/^Expired · Expires/)).toBeTruthy();
    expect(screen.getByText(/^Processing · Expires/)).toBeTruthy();
    fireEvent.click(buttons[0]!);
    expect(spies.selectRecentDocument).toHaveBeenCalledWith("att-1");
  });

  it("closes on Escape and gives the focus back to its button", () => {
    const spies = actions();
    patchActiveTab({
      recentDocuments: { kind: "loaded", scope, rows: [row()], selecting: "att-1", error: false },
    });
    view();
    expect(screen.getByRole("button", { name: "Checking…" })).toBeTruthy();
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    expect(spies.closeRecentDocuments).toHaveBeenCalled();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Recent docs" }));
  });
});

describe("pending documents", () => {
  it("shows chips, the analysing note and the notices", () => {
    const spies = actions();
    const docs: PendingAttachment[] = [
      { ...row({ id: "a", filename: "a.pdf", status: "PROCESSING", pageCount: null }), origin: "upload" },
      {
        ...row({ id: "b", filename: "b.pdf", status: "FAILED", errorMessage: "Scan unreadable" }),
        origin: "upload",
      },
      { ...row({ id: "c", filename: "c.pdf" }), origin: "recent", scope },
    ];
    patchActiveTab({ pendingAttachments: docs, documentError: "search" });
    view();
    expect(screen.getByText("Analyzing files...")).toBeTruthy();
    const chips = screen.getAllByTestId("document-chip");
    expect(chips.map((c) => c.title)).toEqual(["a.pdf", "Scan unreadable", "c.pdf — 12 pages"]);
    expect(screen.getByText("12p")).toBeTruthy();
    expect(screen.getByText(/^Reused · selected for next message · expires/)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Detach c.pdf" }));
    fireEvent.click(screen.getByRole("button", { name: "Remove a.pdf" }));
    expect(spies.removeAttachment.mock.calls).toEqual([["c"], ["a"]]);
    expect(screen.getByText(/Deep Search off\. Your draft is kept\./)).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Turn off Deep Search" }));
    expect(useChatStore.getState().useSearch).toBe(false);
    act(() => patchActiveTab({ checkingDocuments: true, documentError: null }));
    expect(screen.getByText("Checking document access before sending…")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Recent docs" }) as HTMLButtonElement).disabled).toBe(true);
  });
});

describe("the file picker", () => {
  it("names the first refused file and attaches nothing, else attaches all", () => {
    const spies = actions();
    const refused = vi.fn();
    render(<AttachButton disabled={false} onRefused={refused} />);
    const input = screen.getByTestId("chat-file-input") as HTMLInputElement;
    const big = new File(["x"], "big.pdf", { type: "application/pdf" });
    Object.defineProperty(big, "size", { value: 21 * 1024 * 1024 });
    const ok = new File(["x"], "ok.png", { type: "image/png" });
    const gif = new File(["x"], "a.gif", { type: "image/gif" });
    fireEvent.change(input, { target: { files: [ok, big, gif] } });
    expect(refused).toHaveBeenCalledWith("big.pdf: File too large. Max 20 MB.");
    expect(spies.attachFiles).not.toHaveBeenCalled();
    fireEvent.change(input, { target: { files: [ok] } });
    expect(spies.attachFiles).toHaveBeenCalledWith([ok]);
  });
});

describe("dropped files", () => {
  it("keeps only the files that may be attached", () => {
    const ok = new File(["x"], "ok.pdf", { type: "application/pdf" });
    const big = new File(["x"], "big.webp", { type: "image/webp" });
    Object.defineProperty(big, "size", { value: 21 * 1024 * 1024 });
    expect(attachableFiles([new File(["x"], "a.gif", { type: "image/gif" }), ok, big])).toEqual([ok]);
  });
});
