import { act, fireEvent, render, screen } from "@testing-library/react";
import { useRef, useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ConfirmDialog } from "./ConfirmDialog";
import { openDialogCount } from "./dialogStack";
import { Modal, type ModalProps } from "./Modal";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  document.body.style.overflow = "";
});

const nextFrame = () => act(() => vi.advanceTimersToNextFrame());
const pressEscape = () => act(() => fireEvent.keyDown(window, { key: "Escape" }));
const tab = (shiftKey = false) => act(() => fireEvent.keyDown(window, { key: "Tab", shiftKey }));

function Harness(props: Partial<ModalProps>) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        opener
      </button>
      <Modal open={open} onClose={() => setOpen(false)} title="Settings" {...props}>
        <input aria-label="first field" />
        <button type="button">middle</button>
        <button type="button" disabled>
          disabled
        </button>
        <a href="#x">last link</a>
      </Modal>
    </>
  );
}

function openHarness(props: Partial<ModalProps> = {}) {
  render(<Harness {...props} />);
  const opener = screen.getByText("opener");
  opener.focus();
  fireEvent.click(opener);
  nextFrame();
  return opener;
}

describe("Modal", () => {
  it("renders nothing while closed", () => {
    render(
      <Modal open={false} onClose={() => {}} title="Hidden">
        body
      </Modal>,
    );
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("focuses the first element, closes on Escape and gives focus back", () => {
    const opener = openHarness();
    const dialog = screen.getByRole("dialog", { name: "Settings" });
    expect(dialog).toHaveAttribute("aria-modal", "true");
    expect(screen.getByRole("button", { name: "Close" })).toHaveFocus();
    expect(document.body.style.overflow).toBe("hidden");

    pressEscape();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(opener).toHaveFocus();
    expect(document.body.style.overflow).toBe("");
  });

  it("focuses initialFocus when given, and labels the close button in the requested language", () => {
    function WithInitial() {
      const ref = useRef<HTMLInputElement>(null);
      return (
        <Modal open onClose={() => {}} title="T" initialFocus={ref} locale="de">
          <input aria-label="a" />
          <input aria-label="b" ref={ref} />
        </Modal>
      );
    }
    render(<WithInitial />);
    nextFrame();
    expect(screen.getByLabelText("b")).toHaveFocus();
    expect(screen.getByRole("button", { name: "Schließen" })).toBeInTheDocument();
  });

  it("leaves focus on a field of the dialog the user reached before the first frame", () => {
    function WithInitial() {
      const [open, setOpen] = useState(false);
      const ref = useRef<HTMLInputElement>(null);
      return (
        <>
          <button type="button" onClick={() => setOpen(true)}>
            opener
          </button>
          <Modal open={open} onClose={() => {}} title="T" initialFocus={ref}>
            <input aria-label="symbol" ref={ref} />
            <input aria-label="threshold" />
          </Modal>
        </>
      );
    }
    render(<WithInitial />);
    fireEvent.click(screen.getByText("opener"));
    const threshold = screen.getByLabelText("threshold");
    threshold.focus();
    nextFrame();
    expect(threshold).toHaveFocus();
  });

  it("cycles Tab and Shift+Tab inside the panel, skipping disabled buttons", () => {
    openHarness();
    const close = screen.getByRole("button", { name: "Close" });
    const link = screen.getByText("last link");
    tab(true);
    expect(link).toHaveFocus();
    tab();
    expect(close).toHaveFocus();
    tab();
    expect(screen.getByLabelText("first field")).toHaveFocus();
    screen.getByText("opener").focus();
    tab();
    expect(close).toHaveFocus();
    screen.getByText("opener").focus();
    tab(true);
    expect(link).toHaveFocus();
  });

  it("closes on a press that starts on the backdrop, not on one that starts in the panel", () => {
    const onClose = vi.fn();
    render(
      <Modal open onClose={onClose} title="T">
        <p>inside</p>
      </Modal>,
    );
    const dialog = screen.getByRole("dialog");
    const backdrop = dialog.parentElement!;
    fireEvent.mouseDown(screen.getByText("inside"));
    fireEvent.mouseUp(backdrop);
    fireEvent.click(backdrop);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(backdrop);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("with a custom header keeps the title for screen readers", () => {
    render(
      <Modal open onClose={() => {}} title="Sign in" header={<div>custom head</div>} footer={<p>foot</p>}>
        body
      </Modal>,
    );
    expect(screen.getByRole("dialog", { name: "Sign in" })).toBeInTheDocument();
    expect(screen.getByText("Sign in")).toHaveClass("sr-only");
    expect(screen.queryByRole("button", { name: "Close" })).toBeNull();
    expect(screen.getByText("foot")).toBeInTheDocument();
  });

  it("caps the panel at the given max height", () => {
    render(
      <Modal open onClose={() => {}} title="T" panelStyle={{ maxHeight: 300 }}>
        body
      </Modal>,
    );
    expect(screen.getByRole("dialog").style.maxHeight).toBe("min(300px, 100%)");
  });
});

describe("stacked dialogs", () => {
  function Stack() {
    const [outer, setOuter] = useState(true);
    const [inner, setInner] = useState(false);
    return (
      <Modal open={outer} onClose={() => setOuter(false)} title="Outer">
        <button type="button" onClick={() => setInner(true)}>
          open inner
        </button>
        <Modal open={inner} onClose={() => setInner(false)} title="Inner">
          <button type="button">inner button</button>
        </Modal>
      </Modal>
    );
  }

  it("Escape closes only the top dialog, and scrolling returns with the last one", () => {
    document.body.style.overflow = "scroll";
    render(<Stack />);
    nextFrame();
    const openInner = screen.getByText("open inner");
    openInner.focus();
    fireEvent.click(openInner);
    nextFrame();
    expect(openDialogCount()).toBe(2);

    pressEscape();
    expect(screen.queryByRole("dialog", { name: "Inner" })).toBeNull();
    expect(screen.getByRole("dialog", { name: "Outer" })).toBeInTheDocument();
    expect(openInner).toHaveFocus();
    expect(document.body.style.overflow).toBe("hidden");

    pressEscape();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.body.style.overflow).toBe("scroll");
    expect(openDialogCount()).toBe(0);
  });

  it("a dialog opened together with its parent stacks above it and takes Escape first", () => {
    function Both() {
      const [outer, setOuter] = useState(true);
      const [inner, setInner] = useState(true);
      return (
        <Modal open={outer} onClose={() => setOuter(false)} title="Outer">
          <ConfirmDialog
            open={inner}
            title="Inner"
            message="m"
            onConfirm={() => {}}
            onCancel={() => setInner(false)}
          />
        </Modal>
      );
    }
    render(<Both />);
    nextFrame();
    const outer = screen.getByRole("dialog", { name: "Outer" });
    const inner = screen.getByRole("dialog", { name: "Inner" });
    expect(outer.compareDocumentPosition(inner) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    pressEscape();
    expect(screen.queryByRole("dialog", { name: "Inner" })).toBeNull();
    expect(screen.getByRole("dialog", { name: "Outer" })).toBeInTheDocument();
    pressEscape();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.body.style.overflow).toBe("");
  });

  it("closing the lower dialog first keeps the scroll lock until the top one closes", () => {
    function Siblings() {
      const [a, setA] = useState(true);
      const [b, setB] = useState(true);
      return (
        <>
          <button type="button" onClick={() => setA(false)}>
            close a
          </button>
          <Modal open={a} onClose={() => setA(false)} title="A">
            a
          </Modal>
          <Modal open={b} onClose={() => setB(false)} title="B">
            b
          </Modal>
        </>
      );
    }
    render(<Siblings />);
    fireEvent.click(screen.getByText("close a"));
    expect(document.body.style.overflow).toBe("hidden");
    pressEscape();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.body.style.overflow).toBe("");
  });
});

describe("ConfirmDialog", () => {
  function setup(destructive?: boolean) {
    const onConfirm = vi.fn();
    const onCancel = vi.fn();
    render(
      <ConfirmDialog
        open
        title="Delete watchlist?"
        message="This cannot be undone."
        destructive={destructive}
        confirmLabel={destructive ? "Delete" : undefined}
        onConfirm={onConfirm}
        onCancel={onCancel}
      />,
    );
    return { onConfirm, onCancel };
  }

  it.each([
    ["confirm", (name: string) => fireEvent.click(screen.getByRole("button", { name })), "confirm"],
    ["cancel", () => fireEvent.click(screen.getByRole("button", { name: "Cancel" })), "cancel"],
    ["close button", () => fireEvent.click(screen.getByRole("button", { name: "Close" })), "cancel"],
    ["Escape", () => pressEscape(), "cancel"],
  ] as const)("%s", (_name, act, outcome) => {
    const { onConfirm, onCancel } = setup();
    act("Confirm");
    expect(onConfirm).toHaveBeenCalledTimes(outcome === "confirm" ? 1 : 0);
    expect(onCancel).toHaveBeenCalledTimes(outcome === "cancel" ? 1 : 0);
  });

  it("shows the message, cancel before confirm, and a red confirm when destructive", () => {
    setup(true);
    expect(screen.getByRole("dialog", { name: "Delete watchlist?" })).toHaveTextContent(
      "This cannot be undone.",
    );
    const buttons = screen.getAllByRole("button").map((b) => b.textContent);
    expect(buttons.slice(-2)).toEqual(["Cancel", "Delete"]);
    expect(screen.getByRole("button", { name: "Delete" })).toHaveClass("bg-red-600");
  });

  it("uses the accent colour otherwise", () => {
    setup(false);
    expect(screen.getByRole("button", { name: "Confirm" })).not.toHaveClass("bg-red-600");
  });
});
