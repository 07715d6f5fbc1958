import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useAuthStore } from "../../session/authStore";
import { DEFAULT_RECIPE } from "./recipe";
import { Screener } from "./Screener";
import { MAX_SAVED_SCREENS, savedScreensKey } from "./savedScreens";

// The runs never answer here: these cases are about the saved list only.
vi.mock("../../session/api", async (original) => ({
  ...(await original<typeof import("../../session/api")>()),
  apiClient: { get: () => new Promise(() => {}) },
}));

const USER = "u-1";

beforeEach(() => {
  localStorage.clear();
  useAuthStore.setState({
    user: { id: USER, email: "ann@example.com", role: "USER", createdAt: "2026-01-01T00:00:00.000Z" },
    accessToken: "token",
  });
});
afterEach(() => {
  vi.restoreAllMocks();
  useAuthStore.setState({ user: null, accessToken: null });
});

const nameField = () => screen.getByLabelText("Recipe name") as HTMLInputElement;

async function saveAs(name: string) {
  fireEvent.change(nameField(), { target: { value: name } });
  await act(async () => {
    fireEvent.click(screen.getByRole("button", { name: "Save recipe" }));
  });
}

describe("saving a recipe", () => {
  it("clears the typed name once the recipe is written", async () => {
    render(<Screener />);
    await saveAs("Big caps");
    expect(nameField().value).toBe("");
    expect(screen.getByTestId("screener-saved-list").textContent).toContain("Big caps");
  });

  it.each([
    {
      why: "the list is full",
      arrange: () => {
        const full = Array.from({ length: MAX_SAVED_SCREENS }, (_, i) => ({
          id: `s${i}`,
          name: `Recipe ${i}`,
          recipe: DEFAULT_RECIPE,
        }));
        localStorage.setItem(savedScreensKey(USER), JSON.stringify(full));
      },
      shows: "Use a name of 1–60 characters and at most 20 recipes.",
    },
    {
      why: "storage refuses the write",
      arrange: () => {
        vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
          throw new DOMException("full", "QuotaExceededError");
        });
      },
      shows: "Recipes could not be read or saved in this browser.",
    },
  ])("keeps the typed name when $why", async ({ arrange, shows }) => {
    arrange();
    render(<Screener />);
    await saveAs("Big caps");
    expect(nameField().value).toBe("Big caps");
    expect(screen.getByText(shows)).toBeTruthy();
  });
});
