import { afterEach, describe, expect, it, vi } from "vitest";
import { httpUrl, openableUrl, openUrl, UnopenableUrlError } from "./opener";
import { fakeShell, removeFakeShell, shellFailure } from "./testing";

afterEach(() => {
  removeFakeShell();
});

describe("openableUrl", () => {
  it.each([
    ["https://news.example.test/a?b=1", "https://news.example.test/a?b=1"],
    ["http://example.test", "http://example.test/"],
    ["  https://example.test/x  ", "https://example.test/x"],
    ["mailto:help@example.test", "mailto:help@example.test"],
    ["javascript:alert(1)", null],
    ["JavaScript:alert(1)", null],
    ["data:text/html,<script>1</script>", null],
    ["file:///etc/passwd", null],
    ["vbscript:msgbox", null],
    ["/relative/path", null],
    ["", null],
  ])("%s -> %s", (url, expected) => {
    expect(openableUrl(url)).toBe(expected);
  });

  it.each([
    ["https://example.test/x", "https://example.test/x"],
    [" HTTP://example.test", "http://example.test/"],
    ["mailto:help@example.test", null],
    ["javascript:alert(1)", null],
    ["data:text/html,<b>x</b>", null],
    ["//news.example/a", null],
    ["", null],
    [42, null],
  ])("as a link the service wrote, %j -> %s", (url, expected) => {
    expect(httpUrl(url)).toBe(expected);
  });
});

describe("openUrl", () => {
  it("opens a new window without opener or referrer outside the shell", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    await openUrl("https://example.test/page");
    expect(open).toHaveBeenCalledWith("https://example.test/page", "_blank", "noopener,noreferrer");
  });

  it("asks the shell's opener inside the shell", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    const shell = fakeShell(async () => null);
    await openUrl("https://example.test/page");
    expect(shell.invoke).toHaveBeenCalledWith("plugin:opener|open_url", { url: "https://example.test/page" });
    expect(open).not.toHaveBeenCalled();
  });

  it("falls back to a new window when the shell refuses", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    fakeShell(async () => {
      throw shellFailure("denied", "Not allowed to open url https://example.test/page");
    });
    await openUrl("https://example.test/page");
    expect(open).toHaveBeenCalledWith("https://example.test/page", "_blank", "noopener,noreferrer");
  });

  it("refuses other schemes and opens nothing", async () => {
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    const shell = fakeShell(async () => null);
    await expect(openUrl("javascript:alert(1)")).rejects.toBeInstanceOf(UnopenableUrlError);
    expect(shell.invoke).not.toHaveBeenCalled();
    expect(open).not.toHaveBeenCalled();
  });
});
