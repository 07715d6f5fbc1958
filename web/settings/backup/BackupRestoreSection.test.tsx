import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useDashboardPinsStore } from "../../dashboard/pins";
import { DOWNLOAD_URL_RELEASE_MS } from "../../foundation/download";
import { useAssetStore, watchlistApi } from "../../watchlists";
import { useWorkspaceStore } from "../../workspace/workspaces/pageStore";
import { memoryFactsApi } from "../memory";
import { BackupRestoreSection, EXPORT_STATUS_MS } from "./BackupRestoreSection";
import { readFileText } from "./files";

const fileOf = (value: unknown, name = "backup.json") =>
  new File([typeof value === "string" ? value : JSON.stringify(value)], name, { type: "application/json" });

const backup = (sections: Record<string, unknown>, extra: Record<string, unknown> = {}) => ({
  version: 1,
  exportedAt: "2026-05-01T10:00:00.000Z",
  sections,
  ...extra,
});

const ws = (id: string) => ({ id, name: id, createdAt: 1, updatedAt: 1, snapshot: {} });
const fact = (id: string) => ({ id, type: "goal", content: id, symbols: [] });

async function choose(file: File) {
  const input = screen.getByTestId<HTMLInputElement>("backup-file-input");
  await act(async () => {
    fireEvent.change(input, { target: { files: [file] } });
  });
  return input;
}

beforeEach(() => {
  for (const [name, value] of Object.entries(watchlistApi))
    if (typeof value === "function")
      vi.spyOn(watchlistApi, name as keyof typeof watchlistApi).mockRejectedValue(new Error("offline"));
  useWorkspaceStore.setState({ workspaces: [ws("here")], activeWorkspaceId: null });
  useDashboardPinsStore.setState({ pins: [] });
  useAssetStore.setState({
    watchlists: [
      { id: "g0", name: "Main", symbols: [{ symbol: "MSFT", name: "MSFT", type: "STOCK" }], itemIdMap: {} },
    ],
    activeWatchlistId: "g0",
  });
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("BackupRestoreSection", () => {
  it("previews the same file chosen twice, clearing the chooser each time", async () => {
    render(<BackupRestoreSection />);
    const file = fileOf(backup({ workspaces: { workspaces: [ws("a"), ws("b")] } }, { appVersion: "2.3.1" }));
    const input = await choose(file);
    expect(input.value).toBe("");
    const preview = await screen.findByTestId("backup-preview");
    expect(within(preview).getByText(/from app version v2\.3\.1/)).toBeInTheDocument();
    expect(within(preview).getByLabelText("2 workspaces")).toBeChecked();
    fireEvent.click(within(preview).getByRole("button", { name: "Cancel" }));
    expect(screen.queryByTestId("backup-preview")).toBeNull();
    await choose(file);
    expect(await screen.findByTestId("backup-preview")).toBeInTheDocument();
  });

  it.each([
    [
      '{"version":2,"exportedAt":"x","sections":{}}',
      "This backup was created by a newer or older version of Zuvo Terminal.",
    ],
    ["not json", "File is not valid JSON."],
    ['{"version":1}', "File is missing required fields."],
  ])("shows the reason a file is refused: %s", async (text, message) => {
    render(<BackupRestoreSection />);
    await choose(fileOf(text));
    expect(await screen.findByRole("alert")).toHaveTextContent(message);
    expect(screen.queryByTestId("backup-preview")).toBeNull();
  });

  it("applies a merge and lists each section's result, memory only with the confirmation", async () => {
    const inject = vi
      .spyOn(memoryFactsApi, "injectMemoryFacts")
      .mockResolvedValue({ injected: 1, reasons: { duplicate: 1, malformed: 2 } });
    render(<BackupRestoreSection />);
    await choose(
      fileOf(
        backup({
          workspaces: { workspaces: [ws("a")] },
          watchlistSymbols: ["MSFT", "NVDA"],
          sidebarStates: { sidebarCollapsed: true, chatCollapsed: false, activityRailCollapsed: false },
          memoryFacts: [fact("f1"), fact("f2")],
        }),
      ),
    );
    const preview = await screen.findByTestId("backup-preview");
    expect(within(preview).getByText("Backup contains AI memory facts.")).toBeInTheDocument();
    expect(within(preview).queryByLabelText(/Yes, re-inject/)).toBeNull();
    fireEvent.click(within(preview).getByLabelText("Sidebar open/closed"));
    fireEvent.click(
      within(preview).getByLabelText(/2 AI memory facts \(sensitive\) \(requires confirm below\)/),
    );
    fireEvent.click(within(preview).getByLabelText(/Yes, re-inject my memory facts/));
    await act(async () => {
      fireEvent.click(within(preview).getByRole("button", { name: "Apply" }));
    });
    expect(inject).toHaveBeenCalledWith([fact("f1"), fact("f2")]);
    const result = screen.getByTestId("backup-result");
    expect(within(result).getByRole("heading", { name: "Imported 3 items" })).toBeInTheDocument();
    expect(
      within(screen.getByTestId("backup-result-lines"))
        .getAllByRole("listitem")
        .map((li) => li.textContent),
    ).toEqual([
      "workspaces +1",
      "watchlist symbols +1",
      "Sidebar open/closed skipped",
      "AI memory facts (sensitive) +1 (1 dup, 2 malformed)",
    ]);
    expect(within(result).getByText(/Reload the app to see all changes/)).toBeInTheDocument();
    expect(useWorkspaceStore.getState().workspaces.map((w) => w.id)).toEqual(["a", "here"]);
  });

  it("shows a rollback with the too-large text and the failing section", async () => {
    vi.spyOn(useDashboardPinsStore, "setState").mockImplementation(() => {
      throw new DOMException("Storage is full", "QuotaExceededError");
    });
    render(<BackupRestoreSection />);
    await choose(
      fileOf(
        backup({
          workspaces: { workspaces: [ws("a")] },
          dashboardPins: [{ id: "p", title: "t", kind: "json", createdAt: 1 }],
        }),
      ),
    );
    const apply = await screen.findByRole("button", { name: "Apply" });
    await act(async () => {
      fireEvent.click(apply);
    });
    const result = screen.getByTestId("backup-result");
    expect(within(result).getByRole("heading", { name: "Apply rolled back" })).toBeInTheDocument();
    expect(within(result).getByRole("alert")).toHaveTextContent(
      /No changes were applied\.Backup is too large to apply.*dashboardPins: Storage is full/,
    );
    expect(within(result).queryByText(/Reload the app/)).toBeNull();
    expect(useWorkspaceStore.getState().workspaces.map((w) => w.id)).toEqual(["here"]);
  });

  it("downloads the export, keeps its URL alive for the download and clears the status after six", async () => {
    vi.useFakeTimers();
    const created = vi.spyOn(URL, "createObjectURL").mockReturnValue("blob:backup");
    const revoked = vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
    const clicked = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      expect(this.download).toMatch(/^zuvo-terminal-backup-\d{4}-\d{2}-\d{2}\.json$/);
    });
    render(<BackupRestoreSection />);
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Export to file" }));
    });
    expect(clicked).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("status")).toHaveTextContent("Exported 2 items");
    act(() => vi.advanceTimersByTime(EXPORT_STATUS_MS - 1));
    expect(screen.getByRole("status")).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole("status")).toBeNull();
    expect(revoked).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(DOWNLOAD_URL_RELEASE_MS - EXPORT_STATUS_MS));
    expect(revoked).toHaveBeenCalledWith("blob:backup");
    vi.useRealTimers();
    const blob = created.mock.calls[0]?.[0] as Blob;
    expect(blob.type).toBe("application/json");
    const written = JSON.parse(await readFileText(blob));
    expect(written.sections.workspaces.workspaces.map((w: { id: string }) => w.id)).toEqual(["here"]);
    expect(written).not.toHaveProperty("appVersion");
  });
});
