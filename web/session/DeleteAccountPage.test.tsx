import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { onAppEvent } from "../foundation/events";
import { pageReload, useAuthStore } from "./authStore";
import { DELETION_REQUEST_SUBJECT, DeleteAccountPage } from "./DeleteAccountPage";
import type { User } from "./types";

const original = useAuthStore.getState();
const user: User = { id: "u1", email: "ann@example.com", role: "USER", createdAt: "2026-01-01T00:00:00Z" };

beforeEach(() => {
  useAuthStore.setState({
    initialize: vi.fn(async () => {}),
    isInitialized: true,
    isAuthenticated: false,
    user: null,
  });
});
afterEach(() => {
  useAuthStore.setState(original, true);
  vi.restoreAllMocks();
});

it("signed out: the sign-in button asks for the login modal, which closes once signed in", async () => {
  const seen: string[] = [];
  const stops = [
    onAppEvent("open-auth-modal", (detail) => seen.push(`open:${JSON.stringify(detail)}`)),
    onAppEvent("close-auth-modal", () => seen.push("close")),
  ];
  render(<DeleteAccountPage />);
  expect(document.title).toBe("Delete your Zuvo Terminal account");
  expect(screen.getByRole("link", { name: "Email a deletion request" }).getAttribute("href")).toMatch(
    new RegExp(`\\?subject=${encodeURIComponent(DELETION_REQUEST_SUBJECT)}$`),
  );
  fireEvent.click(screen.getByRole("button", { name: "Sign in to delete your account" }));
  await act(async () => useAuthStore.setState({ isAuthenticated: true, user }));
  for (const stop of stops) stop();
  expect(seen).toEqual(['open:{"mode":"login"}', "close"]);
  expect(screen.getByText("ann@example.com")).toBeTruthy();
});

it("signed in: the box gates the button, Cancel resets it, a failure shows the fallback and success shows no reload", async () => {
  const reload = vi.spyOn(pageReload, "reload").mockImplementation(() => undefined);
  const deleteAccount = vi
    .fn<() => Promise<void>>()
    .mockRejectedValueOnce(new Error(""))
    .mockResolvedValueOnce();
  useAuthStore.setState({ isAuthenticated: true, user, deleteAccount });
  render(<DeleteAccountPage />);
  const confirm = () => screen.getByRole("button", { name: "Permanently delete" });
  const box = () =>
    screen.getByRole("checkbox", { name: "I understand this permanently deletes my account" });

  fireEvent.click(screen.getByRole("button", { name: "Delete my account" }));
  expect(confirm()).toHaveProperty("disabled", true);
  fireEvent.click(box());
  expect(confirm()).toHaveProperty("disabled", false);
  fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
  fireEvent.click(screen.getByRole("button", { name: "Delete my account" }));
  expect(box()).toHaveProperty("checked", false);

  fireEvent.click(box());
  fireEvent.click(confirm());
  await act(async () => {});
  expect(screen.getByRole("alert").textContent).toMatch(/^The deletion did not go through\. Try again/);
  fireEvent.click(confirm());
  await act(async () => {});
  expect(screen.getByTestId("delete-account-success").textContent).toContain("Your account has been deleted");
  expect(reload).not.toHaveBeenCalled();
});
