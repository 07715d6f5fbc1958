// The crash box: what it shows for a thrown error, text or object, its retry, and the issue
// address its Report button opens.
import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { crashReportUrl, cutText } from "./crashReport";
import { WidgetErrorBoundary } from "./WidgetErrorBoundary";

const opened = vi.hoisted(() => ({ urls: [] as string[] }));
vi.mock("../../shell/opener", () => ({
  openUrl: async (url: string) => {
    opened.urls.push(url);
  },
}));

let thrown: unknown = null;
function Faulty() {
  if (thrown !== null) throw thrown;
  return <p>fine</p>;
}

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  opened.urls = [];
});
afterEach(() => {
  thrown = null;
});

function renderBox(value: unknown, onRetry?: () => void) {
  thrown = value;
  render(
    <div>
      <WidgetErrorBoundary widgetName="Movers" onRetry={onRetry}>
        <Faulty />
      </WidgetErrorBoundary>
      <p>neighbour</p>
    </div>,
  );
}

describe("WidgetErrorBoundary", () => {
  it.each([
    ["an error", new Error("bad data"), "bad data"],
    ["a text", "just text", "just text"],
    ["an object", { code: 7 }, 'Non-Error thrown: {"code":7}'],
    ["an error without a message", new Error(""), "Unknown error"],
    ["a long message", new Error("x".repeat(300)), `${"x".repeat(199)}…`],
  ])("boxes %s in and keeps the neighbours", (_name, value, message) => {
    renderBox(value);
    const box = screen.getByRole("alert");
    expect(box).toHaveAttribute("data-widget-error", "true");
    expect(box).toHaveTextContent("Widget “Movers” crashed");
    expect(screen.getByText(message)).toBeInTheDocument();
    expect(screen.getByText("neighbour")).toBeInTheDocument();
  });

  it("logs the crash with the widget's name", () => {
    renderBox(new Error("x"));
    expect(console.error).toHaveBeenCalledWith(
      '[WidgetErrorBoundary] Widget "Movers" crashed:',
      expect.any(Error),
      expect.any(String),
    );
  });

  it("retries: calls onRetry, survives its throw, and renders the children again", () => {
    const onRetry = vi.fn(() => {
      throw new Error("retry failed");
    });
    renderBox(new Error("once"), onRetry);
    thrown = null;
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(onRetry).toHaveBeenCalledTimes(1);
    expect(screen.getByText("fine")).toBeInTheDocument();
    expect(console.error).toHaveBeenCalledWith(
      '[WidgetErrorBoundary] onRetry for "Movers" threw:',
      expect.any(Error),
    );
  });

  it("reports through the opener with the widget, the cut message and the labels", async () => {
    renderBox(new Error("m".repeat(300)));
    fireEvent.click(screen.getByRole("button", { name: "Report" }));
    await vi.waitFor(() => expect(opened.urls).toHaveLength(1));
    const url = new URL(opened.urls[0] ?? "");
    expect(url.searchParams.get("title")).toBe(`[dashboard] Widget "Movers" crashed: ${"m".repeat(79)}…`);
    expect(url.searchParams.get("labels")).toBe("bug,dashboard");
    const body = url.searchParams.get("body") ?? "";
    expect(body).toContain("**Widget:** `Movers`");
    expect(body).toContain("<summary>Component stack</summary>");
  });
});

describe("crashReportUrl", () => {
  it("fills the defaults for a missing message and stacks", () => {
    const url = new URL(
      crashReportUrl("https://issues.example.test/new", {
        widgetName: "W",
        message: "",
        stack: undefined,
        componentStack: undefined,
        userAgent: "UA/1",
      }),
    );
    expect(url.searchParams.get("title")).toBe('[dashboard] Widget "W" crashed: unknown');
    const body = url.searchParams.get("body") ?? "";
    expect(body).toContain("(no stack)");
    expect(body).toContain("(no component stack)");
    expect(body).toContain("**User-Agent:** UA/1");
  });

  it.each([
    ["abc", 3, "abc"],
    ["abcd", 3, "ab…"],
  ])("cutText(%s, %d) = %s", (text, max, expected) => {
    expect(cutText(text, max)).toBe(expected);
  });
});
