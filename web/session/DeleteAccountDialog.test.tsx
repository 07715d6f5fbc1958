import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { pageReload, useAuthStore } from "./authStore";
import { DeleteAccountDialog } from "./DeleteAccountDialog";

const original = useAuthStore.getState().deleteAccount;
afterEach(() => {
  useAuthStore.setState({ deleteAccount: original });
  vi.restoreAllMocks();
});

it("a failure shows its text and allows a retry; success reloads; reopening starts clean", async () => {
  const reload = vi.spyOn(pageReload, "reload").mockImplementation(() => undefined);
  const deleteAccount = vi
    .fn<() => Promise<void>>()
    .mockRejectedValueOnce(new Error("Internal Server Error"))
    .mockRejectedValueOnce(new Error(""))
    .mockResolvedValueOnce();
  useAuthStore.setState({ deleteAccount });
  const onClose = vi.fn();
  const { rerender } = render(<DeleteAccountDialog open onClose={onClose} />);
  const confirm = () => screen.getByRole("button", { name: "Delete My Account" });

  fireEvent.click(confirm());
  await act(async () => {});
  expect(screen.getByRole("alert").textContent).toBe("Internal Server Error");
  expect(reload).not.toHaveBeenCalled();

  fireEvent.click(confirm());
  await act(async () => {});
  expect(screen.getByRole("alert").textContent).toBe("Failed to delete account");

  rerender(<DeleteAccountDialog open={false} onClose={onClose} />);
  expect(screen.queryByTestId("delete-account-dialog")).toBeNull();
  rerender(<DeleteAccountDialog open onClose={onClose} />);
  expect(screen.queryByRole("alert")).toBeNull();

  fireEvent.click(confirm());
  await act(async () => {});
  expect(deleteAccount).toHaveBeenCalledTimes(3);
  expect(reload).toHaveBeenCalledTimes(1);
  fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
  expect(onClose).toHaveBeenCalledTimes(1);
});
