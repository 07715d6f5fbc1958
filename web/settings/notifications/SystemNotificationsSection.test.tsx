import { act, fireEvent, render, screen } from "@testing-library/react";
import { expect, it, vi } from "vitest";
import type { NotificationPermission } from "../../shell/notification";
import { SystemNotificationsSection } from "./SystemNotificationsSection";

it("granted: one test notification, then the permission is read again", async () => {
  const calls: string[] = [];
  let current: NotificationPermission = "default";
  const system = {
    getPermission: vi.fn(async () => {
      calls.push(`read:${current}`);
      return current;
    }),
    requestPermission: vi.fn(async () => {
      current = "granted";
      calls.push("request");
      return current;
    }),
    send: vi.fn(async (title: string, body: string) => {
      calls.push(`send:${title}|${body}`);
      return true;
    }),
  };
  render(<SystemNotificationsSection system={system} />);
  await act(async () => {});
  expect(screen.getByTestId("os-notifications-status").textContent).toBe("Off");
  fireEvent.click(screen.getByTestId("os-notifications-enable"));
  await act(async () => {});
  expect(calls).toEqual([
    "read:default",
    "request",
    "send:Zuvo Terminal|Notifications are on. Price alerts can appear here.",
    "read:granted",
  ]);
  expect(screen.getByTestId("os-notifications-status").textContent).toBe("Enabled");
  expect(screen.queryByTestId("os-notifications-enable")).toBeNull();
});

it("a denial sends nothing and shows the system-settings hint", async () => {
  const system = {
    getPermission: async (): Promise<NotificationPermission> => "default",
    requestPermission: async (): Promise<NotificationPermission> => "denied",
    send: vi.fn(async () => true),
  };
  render(<SystemNotificationsSection system={system} />);
  await act(async () => {});
  fireEvent.click(screen.getByTestId("os-notifications-enable"));
  await act(async () => {});
  expect(system.send).not.toHaveBeenCalled();
  expect(screen.getByTestId("os-notifications-status").textContent).toBe("Blocked");
  expect(screen.getByText("System Settings › Notifications › Zuvo Terminal")).toBeTruthy();
});
