import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { usePushStore } from "../../alerts/push";
import { useAuthStore } from "../../session/authStore";
import type { User } from "../../session/types";
import { type PushEnvironment, PushNotificationsSection } from "./PushNotificationsSection";
import type { PagePermission } from "./pushStatus";

const user = (role: string): User => ({
  id: "u1",
  email: "a@example.com",
  role,
  createdAt: "2026-01-01T00:00:00Z",
});

let answerPrompt: (p: PagePermission) => void;
let permission: PagePermission;

function env(): PushEnvironment {
  return {
    isWebBuild: true,
    availability: () => "available",
    isSupported: async () => true,
    pagePermission: () => permission,
    requestPagePermission: () =>
      new Promise((resolve) => {
        answerPrompt = (p) => {
          permission = p;
          resolve(p);
        };
      }),
    retryDisconnect: vi.fn(),
  };
}

beforeEach(() => {
  permission = "default";
  localStorage.clear();
  usePushStore.setState({ webConsents: {}, registration: null, storageError: false });
});
afterEach(() => useAuthStore.setState({ user: null, isAuthenticated: false }));

const status = () => screen.getByTestId("push-status").textContent;

it("Turn off while the permission prompt is open, then granted: push stays off", async () => {
  useAuthStore.setState({ user: user("USER"), isAuthenticated: true });
  // Enabled earlier, with the page permission still to be given.
  usePushStore.getState().setWebPushEnabled("u1", true);
  render(<PushNotificationsSection env={env()} />);
  await act(async () => {});
  expect(status()).toBe("Browser permission needed");
  fireEvent.click(screen.getByRole("button", { name: "Allow notifications" }));
  expect(screen.getByRole("button", { name: "Waiting for permission…" })).toBeTruthy();
  fireEvent.click(screen.getByRole("button", { name: "Turn push off" }));
  await act(async () => answerPrompt("granted"));
  expect(usePushStore.getState().webConsents.u1).toBe(false);
  expect(status()).toBe("Off");
  expect(screen.getByRole("button", { name: "Enable push" })).toHaveProperty("disabled", false);
});

it("a guest is asked to sign in and cannot enable; a denial shows the block and its hint", async () => {
  useAuthStore.setState({ user: user("GUEST"), isAuthenticated: true });
  const { unmount } = render(<PushNotificationsSection env={env()} />);
  await act(async () => {});
  expect(status()).toBe("Sign in to enable");
  expect(screen.getByRole("button", { name: "Enable push" })).toHaveProperty("disabled", true);
  unmount();

  useAuthStore.setState({ user: user("USER") });
  render(<PushNotificationsSection env={env()} />);
  await act(async () => {});
  fireEvent.click(screen.getByRole("button", { name: "Enable push" }));
  await act(async () => answerPrompt("denied"));
  expect(status()).toBe("Blocked in browser settings");
  expect(screen.getByText(/then reload Zuvo\.$/)).toBeTruthy();
  expect(usePushStore.getState().webConsents.u1).toBeUndefined();
});
