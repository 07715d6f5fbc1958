import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { emitAppEvent } from "../foundation/events";
import { resetApiSession } from "../session/api";
import { AlertOverlays, useAlertOverlayRequests } from "./AlertOverlays";
import { bellBadge } from "./AlertsBell";
import { useAlertRulesStore, useNotificationInboxStore } from "./index";

const rulesPristine = useAlertRulesStore.getState();
const inboxPristine = useNotificationInboxStore.getState();
beforeEach(() => {
  useAlertRulesStore.setState({ load: vi.fn(async () => {}), loadLimits: vi.fn(async () => {}) });
  useNotificationInboxStore.setState({ load: vi.fn(async () => {}) });
});
afterEach(() => {
  useAlertRulesStore.setState(rulesPristine, true);
  useNotificationInboxStore.setState(inboxPristine, true);
});

function Root() {
  return <AlertOverlays state={useAlertOverlayRequests()} />;
}

describe("the root's alert requests", () => {
  it("a composer request opens it prefilled, the memo cut to 200 characters; a wrong field is left out", () => {
    render(<Root />);
    act(() =>
      emitAppEvent("zuvo:open-alert-composer", {
        symbol: "nvda",
        operator: "CHANGE_LT",
        threshold: "3" as unknown as number,
        message: "m".repeat(500),
      }),
    );
    expect(screen.getByLabelText("Symbol")).toHaveValue("NVDA");
    expect(screen.getByLabelText("Percent threshold")).toHaveValue(null);
    expect((screen.getByLabelText("Memo (optional)") as HTMLInputElement).value).toHaveLength(200);
  });

  it("a drawer request opens the drawer", () => {
    render(<Root />);
    expect(screen.queryByLabelText("Alerts panel")).toBeNull();
    act(() => emitAppEvent("zuvo:open-alerts-drawer", {}));
    expect(screen.getByLabelText("Alerts panel")).toBeInTheDocument();
  });
});

describe("the alerts bell", () => {
  it.each([
    [0, null],
    [1, "1"],
    [9, "9"],
    [10, "9+"],
  ])("%s unread fired rules show %s", (unread, badge) => {
    expect(bellBadge(unread)).toBe(badge);
  });
});

describe("the inbox across sessions", () => {
  it("a reset of the API session (sign-out, another user) empties it", () => {
    useNotificationInboxStore.setState({
      loaded: true,
      unreadCount: 2,
      items: [{ id: "n1", category: "news", title: "t", body: "b", readAt: null }],
    });
    resetApiSession();
    expect(useNotificationInboxStore.getState()).toMatchObject({ items: [], unreadCount: 0, loaded: false });
  });
});
