import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useChatStore } from "../../chat";
import { deferred } from "../../test/deferred";
import { useCommandPaletteStore } from "../command/paletteStore";
import { useGlobalShortcuts } from "../shortcuts/useGlobalShortcuts";
import { AppConfigNoticeHost } from "./AppConfigNoticeHost";
import { useAppConfigStore } from "./pageStore";
import { parseAnnouncement, parseForceUpdate } from "./types";
import type { UpdateActionResult } from "./updateAction";

afterEach(() => {
  act(() => useAppConfigStore.setState({ forceUpdate: null, announcement: null }));
});

function show(config: { forceUpdate?: unknown; announcement?: unknown }) {
  act(() =>
    useAppConfigStore.setState({
      forceUpdate: parseForceUpdate(config.forceUpdate),
      announcement: parseAnnouncement(config.announcement),
    }),
  );
}

function renderHost(runUpdate = vi.fn(async (): Promise<UpdateActionResult> => "url-opened")) {
  const openLink = vi.fn(async (_url: string) => {});
  render(<AppConfigNoticeHost runUpdate={runUpdate} openLink={openLink} />);
  return { runUpdate, openLink };
}

function Shortcuts() {
  useGlobalShortcuts();
  return null;
}

const backdropOf = (dialog: HTMLElement) => dialog.parentElement as HTMLElement;
const news = { id: "n1", type: "announcement", mode: "session", title: "News", dismissible: true };

describe("notice host", () => {
  it("shows a forced update first, then the hero notice, then the dialog", () => {
    renderHost();
    show({
      forceUpdate: { title: "Must update", dismissible: true, secondaryLabel: "Later" },
      announcement: { ...news, presentation: "hero", title: "Hero" },
    });
    expect(screen.getByTestId("full-window-notice")).toHaveTextContent("Must update");
    fireEvent.click(screen.getByRole("button", { name: "Later" }));
    expect(useAppConfigStore.getState().forceUpdate).toBeNull();
    expect(screen.getByTestId("full-window-notice")).toHaveTextContent("Hero");
    show({ announcement: { ...news, type: "update_required", title: "Required" } });
    expect(screen.getByTestId("full-window-notice")).toHaveTextContent("Required");
    show({ announcement: news });
    expect(screen.queryByTestId("full-window-notice")).toBeNull();
    expect(screen.getByTestId("announcement-dialog")).toHaveTextContent("News");
  });

  it("cannot leave a forced update without an address: fallback, Escape and backdrop swallowed", () => {
    const stopStreaming = vi.spyOn(useChatStore.getState(), "stopStreaming");
    render(<Shortcuts />);
    act(() => useCommandPaletteStore.setState({ open: true }));
    renderHost();
    show({ forceUpdate: { title: "Must update", dismissible: false, secondaryLabel: "Later" } });
    const notice = screen.getByTestId("full-window-notice");
    expect(screen.getByTestId("manual-update")).toHaveTextContent("Download the latest build from");
    expect(screen.queryByRole("button", { name: "Update Now" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Later" })).toBeNull();
    act(() => fireEvent.keyDown(window, { key: "Escape" }));
    fireEvent.mouseDown(backdropOf(notice));
    expect(screen.getByTestId("full-window-notice")).toBeInTheDocument();
    expect(useAppConfigStore.getState().forceUpdate).not.toBeNull();
    expect(useCommandPaletteStore.getState().open).toBe(true);
    expect(stopStreaming).not.toHaveBeenCalled();
    act(() => useCommandPaletteStore.setState({ open: false }));
  });

  it("ignores presses while busy, then shows the fallback when the update fails", async () => {
    const gate = deferred<UpdateActionResult>();
    const runUpdate = vi.fn(() => gate.promise);
    renderHost(runUpdate);
    show({ forceUpdate: { title: "Must update", ctaUrl: "https://zuvo.example/get", dismissible: false } });
    const cta = screen.getByRole("button", { name: "Update Now" });
    fireEvent.click(cta);
    fireEvent.click(cta);
    expect(runUpdate).toHaveBeenCalledTimes(1);
    expect(runUpdate).toHaveBeenCalledWith("https://zuvo.example/get");
    expect(cta).toHaveTextContent("Checking...");
    await act(async () => gate.resolve("failed"));
    expect(screen.getByTestId("manual-update")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Update Now" })).toBeNull();
  });

  it.each([
    // dismissible, result, notice stays
    [true, "url-opened", false],
    [true, "updater-started", false],
    [false, "updater-started", true],
  ] as const)("a forced update (dismissible %s) after %s stays: %s", async (dismissible, result, stays) => {
    renderHost(vi.fn(async () => result));
    show({ forceUpdate: { title: "Must update", ctaUrl: "https://zuvo.example/get", dismissible } });
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Update Now" })));
    expect(useAppConfigStore.getState().forceUpdate !== null).toBe(stays);
  });

  it.each([
    ["failed", true],
    ["url-opened", false],
  ] as const)("a hero announcement whose update %s stays shown: %s", async (result, stays) => {
    renderHost(vi.fn(async () => result));
    show({
      announcement: { ...news, presentation: "hero", ctaUrl: "https://zuvo.example/n", dismissible: false },
    });
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Update Now" })));
    expect(useAppConfigStore.getState().announcement !== null).toBe(stays);
  });

  it("closes a dismissible dialog by Escape, and a non-dismissible one by its button only", () => {
    const { openLink } = renderHost();
    show({ announcement: news });
    act(() => fireEvent.keyDown(window, { key: "Escape" }));
    expect(useAppConfigStore.getState().announcement).toBeNull();
    show({
      announcement: {
        ...news,
        id: "n2",
        dismissible: false,
        ctaLabel: "Open",
        ctaUrl: "https://zuvo.example/x",
      },
    });
    const dialog = screen.getByTestId("announcement-dialog");
    expect(screen.queryByRole("button", { name: "Dismiss" })).toBeNull();
    act(() => fireEvent.keyDown(window, { key: "Escape" }));
    fireEvent.mouseDown(backdropOf(dialog));
    expect(useAppConfigStore.getState().announcement?.id).toBe("n2");
    fireEvent.click(screen.getByRole("button", { name: "Open" }));
    expect(openLink).toHaveBeenCalledWith("https://zuvo.example/x");
    expect(useAppConfigStore.getState().announcement).toBeNull();
  });

  it.each([
    ["a script tag", { bodyMarkdown: "Hi <script>window.__hostile = 1</script> there" }],
    ["an inline handler", { bodyMarkdown: '<img src="x" onerror="window.__hostile = 1">text' }],
    ["a javascript: link", { bodyMarkdown: "[press](javascript:window.__hostile=1)" }],
    ["a data: link", { bodyMarkdown: "[press](data:text/html,<script>window.__hostile=1</script>)" }],
    ["a javascript: button", { ctaLabel: "press", ctaUrl: "javascript:window.__hostile=1" }],
    ["an image address that is a script", { icon: "javascript:window.__hostile=1", title: "press" }],
  ])("%s runs and opens nothing", (_, fields) => {
    const { openLink } = renderHost();
    show({ announcement: { ...news, ...fields } });
    const dialog = screen.getByTestId("announcement-dialog");
    expect(
      dialog.querySelector(
        "script, img[onerror], iframe, [href^='javascript'], [href^='data'], [src^='javascript']",
      ),
    ).toBeNull();
    const press = screen.queryAllByText("press")[0];
    if (press) fireEvent.click(press);
    for (const link of dialog.querySelectorAll("a")) fireEvent.click(link);
    expect(openLink).not.toHaveBeenCalled();
    expect((window as { __hostile?: number }).__hostile).toBeUndefined();
  });

  it("renders lists, bold and an https link from the body and opens the link outside", () => {
    const { openLink } = renderHost();
    show({
      announcement: { ...news, bodyMarkdown: "- **one**\n- two\n\n[notes](https://zuvo.example/notes)" },
    });
    const body = screen.getByTestId("announcement-body");
    expect(body.querySelectorAll("li")).toHaveLength(2);
    expect(body.querySelector("strong")).toHaveTextContent("one");
    fireEvent.click(screen.getByRole("link", { name: "notes" }));
    expect(openLink).toHaveBeenCalledWith("https://zuvo.example/notes");
  });
});
