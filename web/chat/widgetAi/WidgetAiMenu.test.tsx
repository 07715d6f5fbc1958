import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { ChatPanel } from "../panel/ChatPanel";
import { panelTest, resetPanelStore, useChatStore } from "../panel/testing";
import { WIDGET_AI_MENU_OPEN_CLASS, WidgetAiMenu } from "./WidgetAiMenu";

vi.mock("../index", () => import("../panel/testing"));

const settle = async () => {
  await act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
};

function renderInGridItem(widgetId: string, title: string) {
  const gridPress = vi.fn();
  const view = render(
    <div>
      <button type="button" data-testid="outside">
        outside
      </button>
      {/* biome-ignore lint/a11y/noStaticElementInteractions: stands in for the grid's drag handle. */}
      <div
        className="react-grid-item"
        data-testid="grid-item"
        onMouseDown={gridPress}
        onPointerDown={gridPress}
      >
        <WidgetAiMenu widgetId={widgetId} widgetTitle={title} />
      </div>
    </div>,
  );
  return { ...view, gridPress, item: screen.getByTestId("grid-item") };
}

beforeEach(() => {
  resetPanelStore();
  useLayoutStore.setState({ chatCollapsed: false });
});
afterEach(() => {
  delete window.__zuvoForceAgent;
  delete window.__zuvoForceAgentTs;
});

describe("WidgetAiMenu", () => {
  it.each(["dividend-calendar", "pin:abc", "global-markets"])("renders nothing for %s", (widgetId) => {
    const { item } = renderInGridItem(widgetId, "Title");
    expect(item.innerHTML).toBe("");
  });

  it("lists the pod with its recommended option, marks the grid item while open and closes on a press outside", () => {
    const { item, gridPress } = renderInGridItem("earnings", "Earnings");
    const button = screen.getByTestId("widget-ai-button");
    expect(button.textContent).toBe("AI");
    expect(button.getAttribute("title")).toBe("AI analyses for Earnings");
    fireEvent.pointerDown(button);
    fireEvent.mouseDown(button);
    fireEvent.click(button);
    expect(gridPress).not.toHaveBeenCalled();
    const menu = screen.getByRole("menu");
    expect(menu.textContent).toContain("Company Fundamentals Pod");
    const recommended = screen.getByText("Recommended").closest("[role=menuitem]");
    expect(recommended?.getAttribute("data-option-id")).toBe("fundamental-quality");
    expect(screen.getAllByText("Recommended")).toHaveLength(1);
    expect(item.classList.contains(WIDGET_AI_MENU_OPEN_CLASS)).toBe(true);

    fireEvent.pointerDown(menu);
    expect(screen.queryByRole("menu")).not.toBeNull();
    fireEvent.pointerDown(screen.getByTestId("outside"));
    expect(screen.queryByRole("menu")).toBeNull();
    expect(item.classList.contains(WIDGET_AI_MENU_OPEN_CLASS)).toBe(false);
  });

  it("unfolds the chat, opens a new tab that stops the streaming one, then sends the label with the prompt", async () => {
    vi.useFakeTimers();
    try {
      useChatStore.getState().sendMessage("An earlier question");
      await settle();
      const earlier = panelTest.streams[0]!;
      useLayoutStore.setState({ chatCollapsed: true });
      const order: string[] = [];
      const offLayout = useLayoutStore.subscribe((s, before) => {
        if (before.chatCollapsed && !s.chatCollapsed) order.push("unfold");
      });
      const offChat = useChatStore.subscribe((s, before) => {
        if (s.tabs.length > before.tabs.length) order.push("newTab");
        const asked = (state: typeof s) =>
          state.tabs.find((t) => t.id === state.activeTabId)?.messages.length ?? 0;
        if (asked(s) > asked(before)) order.push("send");
      });
      renderInGridItem("unusual-options", "Unusual Options");
      fireEvent.click(screen.getByTestId("widget-ai-button"));
      fireEvent.click(screen.getByText("Net Flow Sentiment Read"));
      expect(screen.queryByRole("menu")).toBeNull();
      await settle();
      offLayout();
      offChat();

      expect(order.slice(0, 3)).toEqual(["unfold", "newTab", "send"]);
      expect(earlier.controller.signal.aborted).toBe(true);
      const tab = useChatStore.getState().activeTab();
      expect(tab.title).toBe("Net Flow Sentiment Read - Unusual Option...");
      const [asked] = tab.messages;
      expect(asked?.content).toBe("Net Flow Sentiment Read - Unusual Options");
      expect(asked?.displayLabel).toBe("Net Flow Sentiment Read - Unusual Options");
      const request = panelTest.streams[1]!.request;
      expect(request.forceAgent).toBe("market_overview");
      const prompt = request.messages.at(-1)!.content;
      expect(prompt.startsWith("[Widget Context: Unusual Options | unusual-options]\nWidget data")).toBe(
        true,
      );
      expect(prompt).toContain("No rows are currently loaded in this widget.");
    } finally {
      vi.useRealTimers();
    }
  });

  it("Retry of the answer sends the full prompt again under the label", async () => {
    renderInGridItem("crypto", "Crypto");
    render(<ChatPanel />);
    fireEvent.click(screen.getByTestId("widget-ai-button"));
    fireEvent.click(screen.getByText("BTC Beta Map"));
    await settle();
    // An answer that ended empty offers Retry.
    act(() => panelTest.streams[0]!.end());
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    await settle();
    expect(panelTest.streams).toHaveLength(2);
    const resent = panelTest.streams[1]!.request.messages.at(-1)!.content;
    expect(resent).toContain("[Widget Context: Crypto | crypto]");
    expect(resent).toContain("Map relative beta and leadership versus BTC/ETH");
    expect(useChatStore.getState().activeTab().messages[0]?.content).toBe("BTC Beta Map - Crypto");
  });
});
