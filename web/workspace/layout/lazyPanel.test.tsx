import { act, render, screen } from "@testing-library/react";
import type { IDockviewPanelProps } from "dockview-react";
import { LAZY_RELOAD_KEY } from "../../foundation/boot";
import { lazyPanel } from "./lazyPanel";

const props = { params: {} } as unknown as IDockviewPanelProps;

function chunkFailure(): Promise<never> {
  return Promise.reject(
    new TypeError("Failed to fetch dynamically imported module: /assets/Settings-abc.js"),
  );
}

async function settle(): Promise<void> {
  await act(async () => {
    for (let i = 0; i < 5; i += 1) await Promise.resolve();
  });
}

describe("lazyPanel", () => {
  it("shows the labelled loading body, then the panel once its module arrived", async () => {
    let deliver: (module: { default: () => React.JSX.Element }) => void = () => {};
    const Panel = lazyPanel(
      () =>
        new Promise((resolve) => {
          deliver = resolve;
        }),
      "tabs.loading.settings",
      "settings",
    );
    render(<Panel {...props} />);
    expect(screen.getByRole("status", { name: "Loading settings…" })).toBeInTheDocument();
    await act(async () => deliver({ default: () => <p>settings body</p> }));
    expect(await screen.findByText("settings body")).toBeInTheDocument();
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("reloads the page once after a failed chunk load and keeps the loading body meanwhile", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const Panel = lazyPanel(chunkFailure, "tabs.loading.status", "status");
    render(<Panel {...props} />);
    await settle();
    expect(sessionStorage.getItem(LAZY_RELOAD_KEY)).toBe("1");
    expect(screen.getByRole("status", { name: "Loading status…" })).toBeInTheDocument();
  });

  it("hands a second chunk failure to the panel's error boundary", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    sessionStorage.setItem(LAZY_RELOAD_KEY, "1");
    const Panel = lazyPanel(chunkFailure, "tabs.loading.research", "research");
    render(<Panel {...props} />);
    expect(await screen.findByText("Widget error")).toBeInTheDocument();
    expect(screen.queryByRole("status", { name: "Loading research…" })).toBeNull();
    expect(errors).toHaveBeenCalled();
  });

  it("hands any other failure to the error boundary at once", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const Panel = lazyPanel(() => Promise.reject(new Error("boom")), "tabs.loading.asset", "asset");
    render(<Panel {...props} />);
    expect(await screen.findByText("Widget error")).toBeInTheDocument();
    expect(sessionStorage.getItem(LAZY_RELOAD_KEY)).toBeNull();
  });
});
