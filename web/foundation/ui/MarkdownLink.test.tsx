import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import * as opener from "../../shell/opener";
import { MarkdownLink } from "./MarkdownLink";

describe("MarkdownLink", () => {
  afterEach(() => vi.restoreAllMocks());

  it("opens an http(s) link through the opener, not the page", () => {
    const open = vi.spyOn(opener, "openUrl").mockResolvedValue();
    render(
      <MarkdownLink href="https://example.com/a" className="c">
        site
      </MarkdownLink>,
    );
    const link = screen.getByRole("link", { name: "site" });
    expect(link).toHaveAttribute("href", "https://example.com/a");
    expect(link).toHaveAttribute("rel", "noopener noreferrer");
    expect(link).toHaveClass("c");
    expect(fireEvent.click(link)).toBe(false);
    expect(open.mock.calls).toEqual([["https://example.com/a"]]);
  });

  it.each([
    ["javascript:alert(1)"],
    ["data:text/html,x"],
    ["/relative"],
    ["mailto:a@b.c"],
    [undefined],
  ])("keeps %s as inert text", (href) => {
    const open = vi.spyOn(opener, "openUrl").mockResolvedValue();
    render(<MarkdownLink href={href}>text</MarkdownLink>);
    expect(screen.queryByRole("link")).toBeNull();
    fireEvent.click(screen.getByTestId("inert-link"));
    expect(open).not.toHaveBeenCalled();
  });

  it("leaves the page as it is when the opener refuses", async () => {
    const open = vi.spyOn(opener, "openUrl").mockRejectedValue(new Error("denied"));
    render(<MarkdownLink href="https://example.com/">site</MarkdownLink>);
    fireEvent.click(screen.getByRole("link", { name: "site" }));
    await Promise.resolve();
    expect(open).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("link", { name: "site" })).toBeInTheDocument();
  });
});
