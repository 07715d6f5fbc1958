// The research section as the user sees it, over jsdom's local storage and fake locks: a guest sees
// the sign-in text only; typing after "Save version" keeps the old base; a question changed in
// another tab gives a conflict with the latest text on offer; a failed creation disables creating;
// a workspace switch closes the sync dialog.
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useAuthStore } from "../../session/authStore";
import { useWorkspaceStore } from "../../workspace/workspaces/pageStore";
import type { TransferLocks } from "./manualSync";
import { ResearchSection, type ResearchSectionPage } from "./ResearchSection";
import type { ResearchSpacesApi } from "./spaces";
import { applyResearchEdit, readResearchAndQuestions } from "./store";

const USER = "3f2c1b4a-5d6e-4f70-8a9b-0c1d2e3f4a5b";
const b64 = (value: unknown) =>
  btoa(JSON.stringify(value)).replace(/=+$/, "").replace(/\+/g, "-").replace(/\//g, "_");
const TOKEN = `${b64({ alg: "none" })}.${b64({ sub: USER, email: "ann@example.com" })}.sig`;
const asset = { symbol: "AAPL", type: "STOCK" as const, name: "Apple" };
const scope = { userId: USER, workspaceId: null, assetType: "STOCK" as const, symbol: "AAPL" };

const locks: TransferLocks = {
  request: (async (_name: string, _options: unknown, callback: (lock: unknown) => Promise<unknown>) =>
    callback({})) as TransferLocks["request"],
};

function fakeApi(): ResearchSpacesApi {
  return {
    list: vi.fn(async () => ({ items: [], nextCursor: null })),
    create: vi.fn(async () => {
      throw new TypeError("network");
    }),
    get: vi.fn(async () => null),
    commit: vi.fn(async () => {
      throw new TypeError("network");
    }),
  };
}

function page(api = fakeApi()): ResearchSectionPage {
  return {
    locks: () => locks,
    download: vi.fn(),
    prepareChat: vi.fn(() => ({ ok: true as const })),
    showChat: vi.fn(),
    sync: {
      api,
      storage: localStorage,
      locks,
      download: vi.fn(),
      hasAccountSession: () => true,
      scopeCheck: () => () => {},
    },
  };
}

const signIn = (role = "USER") =>
  useAuthStore.setState({
    user: { id: USER, email: "ann@example.com", role, createdAt: "2026-01-01T00:00:00.000Z" },
    accessToken: TOKEN,
  });

beforeEach(() => {
  localStorage.clear();
  useWorkspaceStore.setState({ activeWorkspaceId: null });
});
afterEach(() => {
  useAuthStore.setState({ user: null, accessToken: null });
});

const notebook = () => screen.getByTestId("research-notebook");

describe("research section", () => {
  it("shows a guest only the title and the sign-in text", () => {
    signIn("GUEST");
    render(<ResearchSection asset={asset} page={page()} />);
    expect(within(notebook()).getByText("Research")).toBeTruthy();
    expect(within(notebook()).getByText(/^Sign in to keep a research thesis/)).toBeTruthy();
    expect(within(notebook()).queryByLabelText("Thesis")).toBeNull();
  });

  it("keeps the old base when the thesis is typed into while the save runs", async () => {
    signIn();
    let release = () => {};
    const slowLocks: TransferLocks = {
      request: (async (_n: string, _o: unknown, callback: (lock: unknown) => Promise<unknown>) => {
        await new Promise<void>((resolve) => {
          release = resolve;
        });
        return callback({});
      }) as TransferLocks["request"],
    };
    render(<ResearchSection asset={asset} page={{ ...page(), locks: () => slowLocks }} />);
    fireEvent.change(screen.getByLabelText("Thesis"), { target: { value: "First thesis" } });
    fireEvent.click(screen.getByRole("button", { name: "Save version" }));
    fireEvent.change(screen.getByLabelText("Thesis"), { target: { value: "First thesis, typed on" } });
    await act(async () => release());
    await screen.findByText(/^Saved v1 on this browser at /);
    // The draft still stands on no version, so the saved head reads as newer than its base.
    expect(screen.getByTestId("research-newer")).toBeTruthy();
    expect((screen.getByLabelText("Thesis") as HTMLTextAreaElement).value).toBe("First thesis, typed on");
  });

  it("a question changed in another tab gives a conflict and offers its latest text", async () => {
    signIn();
    await applyResearchEdit(
      localStorage,
      locks,
      scope,
      { kind: "add-question", text: "Buybacks?" },
      () => true,
    );
    render(<ResearchSection asset={asset} page={page()} />);
    fireEvent.click(await screen.findByRole("button", { name: "Edit" }));
    fireEvent.change(screen.getByLabelText("Edit"), { target: { value: "Buybacks this year?" } });
    // Another tab edits the same question; no storage event reaches this one in time.
    const reading = readResearchAndQuestions(localStorage, scope).questions;
    const stored = reading.ok ? reading.questions[0] : undefined;
    await applyResearchEdit(
      localStorage,
      locks,
      scope,
      { kind: "question", expected: stored!, change: { text: "Changed elsewhere", status: "open" } },
      () => true,
    );
    fireEvent.click(screen.getByRole("button", { name: "Save edit" }));
    await screen.findByText(/^Not saved: this question was changed in another tab\./);
    fireEvent.click(screen.getByRole("button", { name: "Show the latest saved question" }));
    const box = screen.getByTestId("research-question-edit");
    expect(within(box).getByText("Changed elsewhere")).toBeTruthy();
    expect((within(box).getByLabelText("Edit") as HTMLTextAreaElement).value).toBe("Buybacks this year?");
  });

  it("a failed creation disables creating; a workspace switch closes the dialog", async () => {
    signIn();
    const api = fakeApi();
    render(<ResearchSection asset={asset} page={page(api)} />);
    fireEvent.click(screen.getByRole("button", { name: "Manual sync" }));
    const dialog = await screen.findByTestId("research-sync-dialog");
    fireEvent.change(within(dialog).getByLabelText("New space name"), { target: { value: "Ideas" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Create space" }));
    await within(dialog).findByText(/^Space creation was not confirmed\./);
    expect((within(dialog).getByRole("button", { name: "Create space" }) as HTMLButtonElement).disabled).toBe(
      true,
    );
    act(() => useWorkspaceStore.setState({ activeWorkspaceId: "ws-2" }));
    await waitFor(() => expect(screen.queryByTestId("research-sync-dialog")).toBeNull());
  });
});
