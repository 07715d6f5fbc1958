import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { WebSidebar } from "./deviceWebSidebar";

function Harness({
  compact,
  collapsed,
  onClose = () => {},
}: {
  compact: boolean;
  collapsed: boolean;
  onClose?: () => void;
}) {
  return (
    <>
      <button type="button" data-web-trigger="left">
        open
      </button>
      <WebSidebar
        side="left"
        label="Explorer"
        compact={compact}
        collapsed={collapsed}
        width={280}
        onClose={onClose}
      >
        <button type="button">first</button>
        <button type="button">last</button>
      </WebSidebar>
    </>
  );
}

describe("WebSidebar", () => {
  it("is a plain column of the given width when not compact, and inert when collapsed", () => {
    const { rerender, container } = render(<Harness compact={false} collapsed={false} />);
    const rail = screen.getByRole("complementary", { name: "Explorer" });
    expect(rail).toHaveStyle({ width: "280px" });
    rerender(<Harness compact={false} collapsed />);
    const hidden = container.querySelector("aside")!;
    expect(hidden).toHaveAttribute("aria-hidden", "true");
    expect(hidden).toHaveAttribute("inert");
  });

  it("is a modal drawer when compact: focus moves in, Tab cycles, Escape closes, focus returns", async () => {
    const user = userEvent.setup();
    const onClose = vi.fn();
    const { rerender } = render(<Harness compact collapsed onClose={onClose} />);
    screen.getByText("open").focus();
    rerender(<Harness compact collapsed={false} onClose={onClose} />);
    expect(screen.getByRole("dialog", { name: "Explorer" })).toBeInTheDocument();
    expect(screen.getByText("first")).toHaveFocus();
    await user.tab();
    expect(screen.getByText("last")).toHaveFocus();
    await user.tab();
    expect(screen.getByText("first")).toHaveFocus();
    await user.tab({ shift: true });
    expect(screen.getByText("last")).toHaveFocus();
    await user.keyboard("{Escape}");
    expect(onClose).toHaveBeenCalledTimes(1);
    rerender(<Harness compact collapsed onClose={onClose} />);
    expect(screen.getByText("open")).toHaveFocus();
  });

  it("leaves Escape to another open dialog", async () => {
    const user = userEvent.setup();
    const onClose = vi.fn();
    render(
      <>
        <Harness compact collapsed={false} onClose={onClose} />
        <div role="dialog" aria-label="Confirm" />
      </>,
    );
    await user.keyboard("{Escape}");
    expect(onClose).not.toHaveBeenCalled();
  });
});
