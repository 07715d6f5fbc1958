import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setErrorReporter } from "../../telemetry/errorReports";
import { useLocaleStore } from "../i18n";
import { ErrorBoundary } from "./ErrorBoundary";

const control = { fail: true };

function Fragile() {
  if (control.fail) throw new Error("boom");
  return <p>all good</p>;
}

function quietConsole() {
  return vi.spyOn(console, "error").mockImplementation(() => {});
}

describe("ErrorBoundary", () => {
  afterEach(() => setErrorReporter(null));

  it("reports what it caught, tagged with its scope and the component stack", () => {
    quietConsole();
    const reporter = vi.fn();
    setErrorReporter(reporter);
    control.fail = true;
    render(
      <ErrorBoundary scope="root">
        <Fragile />
      </ErrorBoundary>,
    );
    expect(reporter).toHaveBeenCalledTimes(1);
    const [error, tags, contexts] = reporter.mock.calls[0] ?? [];
    expect((error as Error).message).toBe("boom");
    expect(tags).toEqual({ boundary: "root" });
    expect(contexts.react.componentStack).toContain("Fragile");
  });

  it("catches a throwing child, logs it, and renders the children again on retry", () => {
    const logged = quietConsole();
    control.fail = true;
    render(
      <div>
        <ErrorBoundary scope="dashboard">
          <Fragile />
        </ErrorBoundary>
        <p>sibling</p>
      </div>,
    );
    expect(screen.getByRole("alert")).toHaveTextContent("Widget error");
    expect(screen.getByText("sibling")).toBeInTheDocument();
    const ours = logged.mock.calls.find((call) => call[0] === "[ErrorBoundary]");
    expect(ours?.[1]).toBeInstanceOf(Error);
    expect(typeof ours?.[2]).toBe("string");

    control.fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(screen.getByText("all good")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("a retry that fails again shows the box again", () => {
    quietConsole();
    control.fail = true;
    render(
      <ErrorBoundary>
        <Fragile />
      </ErrorBoundary>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(screen.getByRole("alert")).toBeInTheDocument();
  });

  it("renders the given fallback instead, and translates the default box at render time", () => {
    quietConsole();
    control.fail = true;
    const { unmount } = render(
      <ErrorBoundary fallback={<p>custom fallback</p>}>
        <Fragile />
      </ErrorBoundary>,
    );
    expect(screen.getByText("custom fallback")).toBeInTheDocument();
    unmount();

    render(
      <ErrorBoundary>
        <Fragile />
      </ErrorBoundary>,
    );
    act(() => useLocaleStore.getState().setLocale("fr"));
    expect(screen.getByRole("alert")).toHaveTextContent("Erreur du widget");
    expect(screen.getByRole("button", { name: "Réessayer" })).toBeInTheDocument();
    act(() => useLocaleStore.getState().setLocale("en"));
  });

  it("a box shown before any texts have loaded loads its language's and shows them", async () => {
    quietConsole();
    control.fail = true;
    vi.spyOn(navigator, "language", "get").mockReturnValue("de-DE");
    vi.resetModules();
    const fresh = await import("./ErrorBoundary");
    const i18n = await import("../i18n");
    expect(i18n.isDictionaryLoaded("de")).toBe(false);
    render(
      <fresh.ErrorBoundary scope="root">
        <Fragile />
      </fresh.ErrorBoundary>,
    );
    expect(await screen.findByText("Widget-Fehler")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Erneut versuchen" })).toBeInTheDocument();
  });

  it("does not catch failures in event handlers", () => {
    const onError = vi.fn((event: ErrorEvent) => event.preventDefault());
    window.addEventListener("error", onError);
    function Clicker() {
      return (
        <button
          type="button"
          onClick={() => {
            throw new Error("handler");
          }}
        >
          click
        </button>
      );
    }
    render(
      <ErrorBoundary>
        <Clicker />
      </ErrorBoundary>,
    );
    quietConsole();
    fireEvent.click(screen.getByText("click"));
    window.removeEventListener("error", onError);
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByText("click")).toBeInTheDocument();
  });
});
