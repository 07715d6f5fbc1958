import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ResearchSelection } from "../../asset/research/store";
import { useAuthStore } from "../../session/authStore";
import { resetLayoutStoreForTests, useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { useShortcutHintStore } from "../../workspace/shortcuts/hintStore";
import { useWorkspaceStore } from "../../workspace/workspaces/pageStore";
import { forceNextAgent } from "../forcedAgent";
import { ChatComposer, type ChatComposerProps, PLACEHOLDER_EXAMPLES } from "./ChatComposer";
import { ChatPanel } from "./ChatPanel";
import { MessageList, type MessageListProps } from "./MessageList";
import { documentsTest, message, panelTest, patchActiveTab, resetPanelStore, useChatStore } from "./testing";

vi.mock("../index", () => import("./testing"));

beforeEach(() => {
  resetPanelStore();
});
afterEach(() => {
  vi.useRealTimers();
});

function composer(props: Partial<ChatComposerProps> = {}) {
  const handlers = {
    onValueChange: vi.fn(),
    onSend: vi.fn(),
    onStop: vi.fn(),
    onRemoveContext: vi.fn(),
    onAddContext: vi.fn(),
    onFocusChange: vi.fn(),
  };
  const view = render(
    <ChatComposer value="" isStreaming={false} context={[]} expanded={false} {...handlers} {...props} />,
  );
  return { ...handlers, view, input: screen.getByTestId("chat-input") as HTMLTextAreaElement };
}

describe("ChatComposer", () => {
  it("carries the shortcut hint on a dual screen only", () => {
    useShortcutHintStore.setState({ sessions: null, dismissed: false });
    const { view } = composer();
    expect(screen.queryByTestId("shortcut-hint")).toBeNull();
    view.unmount();
    const duo = window as { __ZUVO_DUO?: unknown };
    duo.__ZUVO_DUO = true;
    try {
      useShortcutHintStore.setState({ sessions: null, dismissed: false });
      composer();
      expect(within(screen.getByTestId("chat-composer")).getByTestId("shortcut-hint")).toBeTruthy();
    } finally {
      delete duo.__ZUVO_DUO;
    }
  });

  it.each([
    ["Enter with text", "How is NVDA?", { key: "Enter" }, {}, true],
    ["Enter with blanks only", "   ", { key: "Enter" }, {}, false],
    ["Shift+Enter", "How is NVDA?", { key: "Enter", shiftKey: true }, {}, false],
    ["Enter while an input method composes", "日本", { key: "Enter", isComposing: true }, {}, false],
    ["Enter confirming a composition (key code 229)", "日本", { key: "Enter", keyCode: 229 }, {}, false],
    ["Enter while documents are checked", "How?", { key: "Enter" }, { checking: true }, false],
    ["Enter while a document is processing", "How?", { key: "Enter" }, { processing: true }, false],
  ])("%s sends: %s", (_label, value, key, props, sends) => {
    const { input, onSend } = composer({ value, ...props });
    fireEvent.keyDown(input, key);
    expect(onSend).toHaveBeenCalledTimes(sends ? 1 : 0);
  });

  it("shows stop instead of send while streaming, with the field disabled", () => {
    const { input, onStop } = composer({ value: "x", isStreaming: true });
    expect(input).toBeDisabled();
    expect(screen.queryByRole("button", { name: "Send message" })).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Stop generating" }));
    expect(onStop).toHaveBeenCalled();
  });

  it("disables send when empty and names the wait while a document is processing", () => {
    composer({ value: "" });
    expect(screen.getByRole("button", { name: "Send message" })).toBeDisabled();
  });

  it("labels send with the wait while a document is processing", () => {
    composer({ value: "x", processing: true });
    expect(screen.getByRole("button", { name: "Wait until attached files finish analyzing" })).toBeDisabled();
  });

  it("toggles the mode and web search in the store", () => {
    composer();
    expect(useChatStore.getState().chatMode).toBe("fast");
    fireEvent.click(screen.getByTitle("Fast mode: quick responses (~15s)"));
    expect(useChatStore.getState().chatMode).toBe("deep");
    expect(screen.getByTestId("chat-mode")).toHaveTextContent("Thorough");
    fireEvent.click(screen.getByRole("button", { name: "Deep Search" }));
    expect(useChatStore.getState().useSearch).toBe(true);
    expect(screen.getByRole("button", { name: "Deep Search" })).toHaveAttribute("aria-pressed", "true");
    act(() => {
      useChatStore.getState().setChatMode("fast");
      useChatStore.getState().setUseSearch(false);
    });
  });

  it("removes a chip", () => {
    const { onRemoveContext } = composer({ context: [{ symbol: "NVDA", type: "STOCK" }] });
    fireEvent.click(screen.getByRole("button", { name: "Remove NVDA" }));
    expect(onRemoveContext).toHaveBeenCalledWith("NVDA");
  });

  it("types the placeholder examples and pauses while focused", () => {
    vi.useFakeTimers();
    const { input } = composer();
    expect(input.placeholder).toBe("Ask about any asset…");
    act(() => vi.advanceTimersByTime(600));
    act(() => vi.advanceTimersByTime(52 * 5));
    const typed = input.placeholder;
    expect(typed.length).toBeGreaterThanOrEqual(5);
    expect(PLACEHOLDER_EXAMPLES[0].startsWith(typed)).toBe(true);
    fireEvent.focus(input);
    act(() => vi.advanceTimersByTime(5000));
    expect(input.placeholder).toBe(typed);
  });
});

function list(props: Partial<MessageListProps> = {}) {
  const handlers = {
    onSuggestion: vi.fn(),
    onStop: vi.fn(),
    onRetry: vi.fn(),
    onChipSelect: vi.fn(),
    onSend: vi.fn(),
  };
  render(
    <MessageList
      messages={[]}
      isStreaming={false}
      streamStartedAt={0}
      lastEventAt={0}
      suggestions={[]}
      composerFocused={false}
      {...handlers}
      {...props}
    />,
  );
  return handlers;
}

describe("MessageList", () => {
  it("welcomes an empty tab with six starters that send their query", () => {
    const { onSuggestion } = list();
    expect(screen.getByText("Zuvo AI")).toBeInTheDocument();
    const welcome = screen.getByTestId("chat-welcome");
    expect(within(welcome).getAllByRole("button")).toHaveLength(6);
    fireEvent.click(screen.getByRole("button", { name: /Live Price/ }));
    expect(onSuggestion).toHaveBeenCalledWith("What's NVDA doing right now?");
  });

  it("selects a suggestion chip by its digit unless the composer has focus", () => {
    const suggestions = ["What are the risks?", "Compare with peers"];
    const messages = [
      message({ role: "user", content: "Hi" }),
      message({ role: "assistant", content: "Hello" }),
    ];
    const { onChipSelect } = list({ suggestions, messages });
    fireEvent.keyDown(window, { key: "2" });
    expect(onChipSelect).toHaveBeenCalledWith("Compare with peers");
    fireEvent.keyDown(window, { key: "3" });
    expect(onChipSelect).toHaveBeenCalledTimes(1);
  });

  it("leaves digits to the composer while it has focus", () => {
    const messages = [
      message({ role: "user", content: "Hi" }),
      message({ role: "assistant", content: "Hello" }),
    ];
    const { onChipSelect } = list({ suggestions: ["One"], messages, composerFocused: true });
    fireEvent.keyDown(window, { key: "1" });
    expect(onChipSelect).not.toHaveBeenCalled();
  });

  it("shows a progress line while waiting for the answer message", () => {
    list({
      messages: [message({ role: "user", content: "Hi" })],
      isStreaming: true,
      streamStartedAt: Date.now(),
      lastEventAt: Date.now(),
    });
    expect(screen.getByTestId("progress-line")).toHaveAttribute("data-phase", "connecting");
    expect(screen.getByRole("log")).toHaveAttribute("aria-busy", "true");
  });

  it("shows the user's bubble with its documents and label", () => {
    list({
      messages: [
        message({
          role: "user",
          content: "long prompt",
          displayLabel: "Research NVDA",
          attachments: [{ id: "d1", filename: "10-K.pdf", pageCount: 12, mimeType: "application/pdf" }],
        }),
      ],
    });
    expect(screen.getByText("Research NVDA")).toBeInTheDocument();
    expect(screen.queryByText("long prompt")).toBeNull();
    expect(screen.getByText("10-K.pdf")).toBeInTheDocument();
    expect(screen.getByText("12p")).toBeInTheDocument();
  });
});

describe("ChatPanel", () => {
  it("sends what is typed with Enter, and the answer streams in", async () => {
    render(<ChatPanel />);
    fireEvent.change(screen.getByTestId("chat-input"), { target: { value: "How is NVDA?" } });
    fireEvent.keyDown(screen.getByTestId("chat-input"), { key: "Enter" });
    await vi.waitFor(() => expect(panelTest.streams).toHaveLength(1));
    expect(screen.getAllByRole("tab")[0]).toHaveTextContent("How is NVDA?");
    expect(screen.getByTestId("tab-streaming")).toBeInTheDocument();
    await act(async () => {
      panelTest.streams[0]!.event("tool_step", {
        tool: "get_realtime_quote",
        status: "running",
        args: { symbol: "NVDA" },
      });
    });
    // The live line reads the steps at most every 200 ms.
    await vi.waitFor(() =>
      expect(screen.getByTestId("tool-step-chips")).toHaveTextContent("get_realtime_quote (NVDA)"),
    );
    await act(async () => {
      panelTest.streams[0]!.event("text", "NVDA is up.");
      panelTest.streams[0]!.event("sources", {
        items: [{ url: "https://a.example.test/" }, { url: "https://b.example.test/" }],
      });
      panelTest.streams[0]!.event("done", { messageId: "srv-1" });
    });
    expect(screen.getByText("NVDA is up.")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Analyzed 2 sources" })).toBeInTheDocument();
    expect(screen.queryByTestId("tab-streaming")).toBeNull();
  });

  it("opens, switches and closes tabs", () => {
    render(<ChatPanel />);
    fireEvent.click(screen.getByRole("button", { name: "New chat" }));
    expect(screen.getAllByRole("tab")).toHaveLength(2);
    expect(screen.getAllByRole("tab")[1]).toHaveAttribute("aria-selected", "true");
    fireEvent.click(screen.getAllByRole("tab")[0]!);
    expect(screen.getAllByRole("tab")[0]).toHaveAttribute("aria-selected", "true");
    fireEvent.click(screen.getAllByRole("button", { name: "Close New Chat" })[1]!);
    expect(screen.getAllByRole("tab")).toHaveLength(1);
  });

  it("lists the history, reopens an older conversation, and does nothing for the open one", async () => {
    panelTest.conversations.conversations = [
      {
        id: "c-old",
        title: "Older talk",
        messages: [{ id: "u1", role: "USER", content: "Old question", createdAt: "2026-01-01T10:00:00Z" }],
      },
      { id: "c-open", title: "", messages: [] },
    ];
    patchActiveTab({ conversationId: "c-open" });
    render(<ChatPanel />);
    fireEvent.click(screen.getByRole("button", { name: "Conversation history" }));
    const history = await screen.findByTestId("chat-history");
    const older = await within(history).findByText("Older talk");
    const open = within(history).getByText("New conversation").closest("button")!;
    expect(open).toHaveAttribute("aria-current", "true");
    fireEvent.click(open);
    expect(useChatStore.getState().tabs).toHaveLength(1);
    fireEvent.click(older);
    await screen.findByText("Old question");
    expect(useChatStore.getState().tabs).toHaveLength(2);
    expect(screen.queryByTestId("chat-history")).toBeNull();
  });

  it("folds the chat from its hide control, which carries the mark of a fold by hand", () => {
    resetLayoutStoreForTests();
    render(<ChatPanel />);
    const hide = screen.getByRole("button", { name: /^Hide Chat/ });
    expect(hide).toHaveAttribute("data-fold-mark", "chat-folded");
    fireEvent.click(hide);
    expect(useLayoutStore.getState().chatCollapsed).toBe(true);
    act(() => resetLayoutStoreForTests());
  });

  it("says so when there are no conversations, and + New Chat opens a tab with the history closed", async () => {
    render(<ChatPanel />);
    fireEvent.click(screen.getByRole("button", { name: "Conversation history" }));
    await screen.findByText("No conversations yet");
    fireEvent.click(screen.getByRole("button", { name: "+ New Chat" }));
    expect(useChatStore.getState().tabs).toHaveLength(2);
    expect(screen.queryByTestId("chat-history")).toBeNull();
  });

  it("deletes a conversation from the history and closes its tab", async () => {
    panelTest.conversations.conversations = [{ id: "c-open", title: "Open one", messages: [] }];
    patchActiveTab({ conversationId: "c-open", title: "Open one" });
    render(<ChatPanel />);
    fireEvent.click(screen.getByRole("button", { name: "Conversation history" }));
    await screen.findAllByText("Open one");
    fireEvent.click(screen.getByRole("button", { name: "Delete conversation" }));
    await vi.waitFor(() => expect(screen.getByText("No conversations yet")).toBeInTheDocument());
    expect(useChatStore.getState().tabs.some((t) => t.conversationId === "c-open")).toBe(false);
  });

  it("adds every asset of a dropped folder as a chip, skipping ones already there", () => {
    patchActiveTab({ currentContext: [{ symbol: "AAPL", type: "STOCK" }] });
    render(<ChatPanel />);
    const data = new Map<string, string>([
      [
        "application/zuvo-folder",
        JSON.stringify({
          assets: [
            { symbol: "AAPL", type: "STOCK", name: "Apple" },
            { symbol: "BTC", type: "CRYPTO", name: "Bitcoin" },
          ],
        }),
      ],
    ]);
    const dataTransfer = {
      types: [...data.keys()],
      getData: (k: string) => data.get(k) ?? "",
      dropEffect: "none",
    };
    const zone = screen.getByTestId("chat-composer").parentElement!;
    fireEvent.dragOver(zone, { dataTransfer });
    expect(screen.getByText("Drop asset to add context")).toBeInTheDocument();
    fireEvent.drop(zone, { dataTransfer });
    expect(
      useChatStore
        .getState()
        .activeTab()
        .currentContext.map((c) => c.symbol),
    ).toEqual(["AAPL", "BTC"]);
  });

  it.each([
    ["a PDF becomes a chip", ["10-K.pdf"], ["10-K.pdf"]],
    ["an unsupported file is left out without a notice", ["chart.gif"], []],
    [
      "only the valid files of a mixed drop attach",
      ["chart.gif", "10-K.pdf", "photo.png"],
      ["10-K.pdf", "photo.png"],
    ],
  ])("a drop of files: %s", (_, names, attached) => {
    const types: Record<string, string> = { pdf: "application/pdf", png: "image/png", gif: "image/gif" };
    const files = names.map((name) => new File(["%PDF"], name, { type: types[name.split(".").pop()!] }));
    render(<ChatPanel />);
    const dataTransfer = { types: ["Files"], files, getData: () => "", dropEffect: "none" };
    const zone = screen.getByTestId("chat-composer").parentElement!;
    // Files are let through without the asset overlay.
    expect(fireEvent.dragOver(zone, { dataTransfer })).toBe(false);
    expect(screen.queryByText("Drop asset to add context")).toBeNull();
    fireEvent.drop(zone, { dataTransfer });
    expect(documentsTest.uploads.map((f) => f.name)).toEqual(attached);
    const chips = screen.queryAllByTestId("document-chip");
    expect(chips.map((c) => c.textContent)).toEqual(attached);
    expect(chips.every((c) => c.dataset.status === "PROCESSING")).toBe(true);
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.queryByText(/Unsupported file type/)).toBeNull();
    expect(useChatStore.getState().activeTab().currentContext).toEqual([]);
  });

  it("focuses the composer on the focus-chat event", () => {
    vi.useFakeTimers({ toFake: ["requestAnimationFrame"] });
    render(<ChatPanel />);
    act(() => {
      window.dispatchEvent(new CustomEvent("zuvo:focus-chat", { detail: null }));
      vi.advanceTimersToNextFrame();
    });
    expect(screen.getByTestId("chat-input")).toHaveFocus();
  });
});

describe("the research draft in the composer", () => {
  const AT = "2026-03-01T10:00:00.000Z";
  const selection: ResearchSelection = {
    scope: { userId: "u-1", workspaceId: "ws-1", assetType: "STOCK", symbol: "AAPL" },
    question: { id: "q1", text: "Are buybacks sustainable?", status: "open", savedAt: AT, updatedAt: AT },
    version: { id: "v2", parentVersionId: "v1", savedAt: AT, thesis: "Margins expand", invalidation: "" },
    versionNumber: 2,
  };
  const prepare = () => {
    const result = useChatStore.getState().prepareResearchChat(selection, "en");
    expect(result.ok).toBe(true);
  };
  const box = () => screen.getByTestId("research-draft");

  beforeEach(() => {
    useAuthStore.setState({
      user: { id: "u-1", email: "ann@example.com", role: "USER", createdAt: AT },
      accessToken: "token",
    });
    useWorkspaceStore.setState({ activeWorkspaceId: "ws-1" });
  });
  afterEach(() => {
    act(() => {
      useAuthStore.setState({ user: null, accessToken: null });
      useWorkspaceStore.setState({ activeWorkspaceId: null });
      useChatStore.setState({ persona: null, chatMode: "fast", useSearch: false });
    });
  });

  it("shows the selection, its length as sent and what Send adds", () => {
    useChatStore.setState({ persona: "trader", chatMode: "deep" });
    act(prepare);
    render(<ChatPanel />);
    const draft = useChatStore.getState().activeTab().draft.text;
    expect(screen.getByTestId("chat-input")).toHaveValue(draft);
    expect(within(screen.getByTestId("composer-chips")).getByText("AAPL")).toBeInTheDocument();
    expect(box()).toHaveTextContent("Research draft · AAPL (STOCK) · question + saved thesis v2");
    const sent = `[Context: AAPL (STOCK)]\n\n${draft}\n\n[Persona: trader — entry/exit/stop levels, momentum, no thesis essays]`;
    expect(box()).toHaveTextContent(`${sent.length} / 10,000 characters as sent · What Send adds`);
    expect(box()).toHaveTextContent("Send adds before your text: [Context: AAPL (STOCK)]");
    expect(box()).toHaveTextContent("and after it the persona hint [Persona: trader");
    expect(box()).toHaveTextContent("Mode: Thorough");
    expect(box()).toHaveTextContent("Deep Search: off");
    expect(within(box()).queryByRole("alert")).toBeNull();
    // The welcome starters make way for the draft.
    expect(screen.queryByTestId("chat-welcome")).toBeNull();
  });

  it("warns when the draft is too long for one message", () => {
    act(prepare);
    act(() => {
      const s = useChatStore.getState();
      s.setDraft(s.activeTabId, "x".repeat(10_001));
    });
    render(<ChatPanel />);
    expect(within(box()).getByRole("alert")).toHaveTextContent(
      "Too long to send: one chat message allows 10,000",
    );
  });

  it("discarding removes the draft and its chip and leaves an ordinary composer", () => {
    act(prepare);
    render(<ChatPanel />);
    fireEvent.click(screen.getByRole("button", { name: "Discard draft" }));
    expect(screen.queryByTestId("research-draft")).toBeNull();
    expect(screen.queryByTestId("composer-chips")).toBeNull();
    expect(screen.getByTestId("chat-input")).toHaveValue("");
    expect(useChatStore.getState().activeTab().draft).toEqual({ kind: "ordinary", text: "" });
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("sends on the research path: the chip before the text, no forced agent, the draft gone", async () => {
    act(prepare);
    render(<ChatPanel />);
    const draft = useChatStore.getState().activeTab().draft.text;
    forceNextAgent("deep-agent");
    fireEvent.click(screen.getByRole("button", { name: "Send message" }));
    await vi.waitFor(() => expect(panelTest.streams).toHaveLength(1));
    const { request } = panelTest.streams[0]!;
    expect(request.messages.at(-1)).toEqual({ role: "user", content: `[Context: AAPL (STOCK)]\n\n${draft}` });
    expect(request.forceAgent).toBeUndefined();
    expect(screen.queryByTestId("research-draft")).toBeNull();
    expect(screen.getByTestId("chat-input")).toHaveValue("");
  });

  it("shows a draft of another workspace as an empty read-only composer without chips", () => {
    act(prepare);
    useWorkspaceStore.setState({ activeWorkspaceId: "ws-2" });
    render(<ChatPanel />);
    expect(screen.queryByTestId("research-draft")).toBeNull();
    expect(screen.queryByTestId("composer-chips")).toBeNull();
    expect(screen.getByTestId("chat-input")).toHaveValue("");
    expect(screen.getByTestId("chat-input")).toHaveAttribute("readonly");
  });
});
