import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AnswerMarkdown, imageShape, PARSE_BUDGET_MS } from "./markdown";

const openUrl = vi.hoisted(() => vi.fn(async (_url: string) => {}));
vi.mock("../../shell/opener", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../shell/opener")>()),
  openUrl,
}));

function renderMd(text: string, streaming = false) {
  return render(<AnswerMarkdown text={text} streaming={streaming} />).container;
}

describe("answer Markdown from the service", () => {
  it.each([
    ["raw HTML", "Hi <b>bold</b> <img src=x onerror=alert(1)>", "img, b"],
    ["a script element", "<script>alert(1)</script>text", "script"],
    ["an iframe", '<iframe src="https://evil.test"></iframe>', "iframe"],
    [
      "a form with inputs",
      '<form action="https://evil.test"><input name="a"><button>Go</button></form>',
      "form, input, button",
    ],
    ["a style element", "<style>body{display:none}</style>", "style"],
  ])("renders no %s", (_label, text, selector) => {
    const root = renderMd(text);
    expect(root.querySelectorAll(selector)).toHaveLength(0);
    for (const el of root.querySelectorAll("*")) {
      for (const attr of el.getAttributeNames()) expect(attr.startsWith("on")).toBe(false);
    }
  });

  it.each([
    ["[x](javascript:alert(1))", null],
    ["[x](data:text/html,hi)", null],
    ["[x](vbscript:msgbox)", null],
    ["[x](/relative)", null],
    ["[x](https://news.example.test/a)", "https://news.example.test/a"],
    ["[x](http://news.example.test/)", "http://news.example.test/"],
    ["[x](mailto:help@example.test)", "mailto:help@example.test"],
  ])("link %s keeps href %s", (text, href) => {
    const root = renderMd(text);
    const link = root.querySelector("a");
    if (href === null) {
      expect(link).toBeNull();
      expect(root.textContent).toContain("x");
    } else {
      expect(link).toHaveAttribute("href", href);
      expect(link).toHaveAttribute("rel", "noopener noreferrer");
      expect(link).toHaveAttribute("target", "_blank");
    }
  });

  it("opens a link through the opener, not in the page", () => {
    renderMd("See [the filing](https://sec.example.test/10-k).");
    const link = screen.getByRole("link", { name: "the filing" });
    const click = new MouseEvent("click", { bubbles: true, cancelable: true });
    fireEvent(link, click);
    expect(click.defaultPrevented).toBe(true);
    expect(openUrl).toHaveBeenCalledWith("https://sec.example.test/10-k");
  });

  it.each<[string, ReturnType<typeof imageShape>]>([
    [
      "https://localhost:47443/charts/nvda.png",
      { kind: "image", src: "https://localhost:47443/charts/nvda.png" },
    ],
    [
      "https://tracker.example.test/pixel.gif",
      { kind: "link", href: "https://tracker.example.test/pixel.gif" },
    ],
    [
      "https://localhost:9999/other-port.png",
      { kind: "link", href: "https://localhost:9999/other-port.png" },
    ],
    [
      "http://localhost:47443/plain-http.png",
      { kind: "link", href: "http://localhost:47443/plain-http.png" },
    ],
    ["data:image/png;base64,AAAA", { kind: "text" }],
    ["javascript:alert(1)", { kind: "text" }],
    ["", { kind: "text" }],
  ])("image %s shows as %j", (src, shape) => {
    expect(imageShape(src, "https://localhost:47443")).toEqual(shape);
  });

  it("loads only the service's own images; another host's becomes a link with its alt text", () => {
    const root = renderMd(
      "![NVDA chart](https://localhost:47443/charts/nvda.png) ![Tracker](https://tracker.example.test/p.gif) ![Inline](data:image/png;base64,AAAA)",
    );
    const images = [...root.querySelectorAll("img")].map((img) => img.getAttribute("src"));
    expect(images).toEqual(["https://localhost:47443/charts/nvda.png"]);
    const link = screen.getByTestId("md-image-link");
    expect(link).toHaveTextContent("Tracker");
    expect(link).toHaveAttribute("href", "https://tracker.example.test/p.gif");
    fireEvent.click(link);
    expect(openUrl).toHaveBeenCalledWith("https://tracker.example.test/p.gif");
    expect(root.textContent).toContain("Inline");
  });

  it("renders GitHub tables inside a container that scrolls sideways", () => {
    renderMd("| Metric | Value |\n|---|---|\n| Price | 12.50 |");
    const table = screen.getByRole("table");
    expect(screen.getByTestId("md-table-scroll")).toContainElement(table);
    expect(screen.getByRole("cell", { name: "12.50" })).toBeInTheDocument();
  });

  it("fades in words only while streaming", () => {
    expect(renderMd("one two three", true).querySelectorAll(".zuvo-word")).toHaveLength(3);
    expect(renderMd("one two three", false).querySelectorAll(".zuvo-word")).toHaveLength(0);
  });

  it("keeps code text whole while streaming", () => {
    const root = renderMd("run `npm test` now", true);
    expect(root.querySelector("code")?.textContent).toBe("npm test");
    expect(root.querySelector("code .zuvo-word")).toBeNull();
  });
});

/** Runs the parsing tasks of long answers, each after the render the one before caused. */
function finishParsing() {
  for (let i = 0; i < 200 && vi.getTimerCount() > 0; i++) {
    act(() => {
      vi.runOnlyPendingTimers();
    });
  }
}

describe("regional codes in an answer", () => {
  const names: Record<string, string> = { "0700.HK": "Tencent", "005930.KO": "Samsung Electronics" };
  const shortNameOf = (code: string) => names[code];
  // Blocks beyond one pass's budget are parsed in later tasks.
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });
  const show = (text: string, streaming = false) => {
    const root = render(
      <AnswerMarkdown text={text} streaming={streaming} shortNameOf={shortNameOf} />,
    ).container;
    finishParsing();
    return root;
  };

  it.each([
    [
      "a link",
      "See [0700.HK](https://x.test/quote/0700.HK); 0700.HK rose.",
      "See 0700.HK; Tencent (0700.HK) rose.",
      "https://x.test/quote/0700.HK",
    ],
    [
      "inline code",
      "Run `0700.HK` for 0700.HK, then 0700.HK.",
      "Run 0700.HK for Tencent (0700.HK), then Tencent.",
      null,
    ],
    [
      "a fenced block",
      "0700.HK leads.\n\n```\nbuy 0700.HK\n```\n\nAgain 0700.HK and 005930.KO.",
      "Tencent (0700.HK) leads.buy 0700.HK\nAgain Tencent and Samsung Electronics (005930.KO).",
      null,
    ],
  ])("names codes in the prose only, next to %s", (_label, text, seen, href) => {
    for (const streaming of [false, true]) {
      const root = show(text, streaming);
      expect(root.textContent).toBe(seen);
      if (href !== null) expect(root.querySelector("a")).toHaveAttribute("href", href);
      cleanup();
    }
  });

  it("names a code in full only in the first block that has it, and again under a new lookup", () => {
    const text = "0700.HK first.\n\nThen 0700.HK.";
    const view = render(<AnswerMarkdown text={text} streaming={false} shortNameOf={shortNameOf} />);
    finishParsing();
    expect(view.container.textContent).toBe("Tencent (0700.HK) first.Then Tencent.");
    view.rerender(<AnswerMarkdown text={text} streaming={false} shortNameOf={() => "Tencent Holdings"} />);
    finishParsing();
    expect(view.container.textContent).toBe("Tencent Holdings (0700.HK) first.Then Tencent Holdings.");
  });
});

describe("long answers", () => {
  const sentence = (i: number) => `Sentence ${i} says something about **revenue** and margins.`;
  const long = Array.from({ length: 300 }, (_, i) => sentence(i)).join(" ");
  /** Timers by hand, and every block takes a third of a pass's budget to parse. */
  const slowParsing = () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    let clock = 0;
    vi.spyOn(performance, "now").mockImplementation(() => {
      clock += PARSE_BUDGET_MS / 3;
      return clock;
    });
  };

  it("shows a long answer at once as text, then parses it in later tasks until all of it is Markdown", () => {
    slowParsing();
    try {
      const root = renderMd(long);
      // Readable from the first frame: the last sentence is there, not yet parsed.
      expect(root.textContent).toContain("Sentence 299 says something about");
      const pending = root.querySelectorAll(".zuvo-md-pending").length;
      expect(pending).toBeGreaterThan(0);
      act(() => {
        vi.runOnlyPendingTimers();
      });
      const later = root.querySelectorAll(".zuvo-md-pending").length;
      expect(later).toBeGreaterThan(0);
      expect(later).toBeLessThan(pending);
      finishParsing();
      expect(root.querySelectorAll(".zuvo-md-pending")).toHaveLength(0);
      expect(root.querySelectorAll("strong")).toHaveLength(300);
      expect(root.textContent).toContain(sentence(299).replaceAll("**", ""));
    } finally {
      vi.useRealTimers();
    }
  });

  it("lets the answers of one render share one budget: the first goes first, a streaming one never waits", () => {
    slowParsing();
    try {
      render(
        <>
          <div data-testid="first">
            <AnswerMarkdown text={long} streaming={false} />
          </div>
          <div data-testid="second">
            <AnswerMarkdown text={long} streaming={false} />
          </div>
          <div data-testid="live">
            <AnswerMarkdown text={`${long}\n\nStill`} streaming />
          </div>
        </>,
      );
      const count = (id: string, selector: string) =>
        screen.getByTestId(id).querySelectorAll(selector).length;
      const blocks = count("first", ".zuvo-md-block");
      expect(blocks).toBeGreaterThan(3);
      expect(count("first", ".zuvo-md-pending")).toBeLessThan(blocks);
      expect(count("first", ".zuvo-md-pending")).toBeGreaterThan(0);
      // The budget is spent: the second answer waits whole for a later pass.
      expect(count("second", ".zuvo-md-pending")).toBe(blocks);
      // The streaming answer's finished blocks are parsed as they finish, budget or not.
      expect(count("live", ".zuvo-md-pending")).toBeLessThan(blocks);
      finishParsing();
      for (const id of ["first", "second", "live"]) {
        expect(count(id, ".zuvo-md-pending")).toBe(0);
        expect(count(id, "strong")).toBe(300);
      }
    } finally {
      vi.useRealTimers();
    }
  });

  it("renders a long table in pieces that line up: the header once, every row in order", () => {
    vi.useFakeTimers();
    try {
      const rows = Array.from({ length: 70 }, (_, i) => `| S${i} | ${i}.5 |`);
      const root = renderMd(`Prices:\n| Symbol | Price |\n|---|---:|\n${rows.join("\n")}\n\nThat is all.`);
      finishParsing();
      const tables = [...root.querySelectorAll("table")];
      expect(tables.length).toBeGreaterThan(1);
      expect(screen.getAllByTestId("md-table-scroll")).toHaveLength(1);
      const widths = tables.map((t) => [...t.querySelectorAll("col")].map((c) => c.style.width).join(" "));
      expect(new Set(widths).size).toBe(1);
      expect(root.querySelectorAll("thead")).toHaveLength(1);
      const cells = [...root.querySelectorAll("tbody tr td:first-child")].map((td) => td.textContent);
      expect(cells).toEqual(rows.map((_, i) => `S${i}`));
      expect(root.querySelector("tbody td:last-child")).toHaveStyle({ textAlign: "right" });
      expect(root.textContent).toContain("That is all.");
    } finally {
      vi.useRealTimers();
    }
  });

  it("keeps a short table whole, with the widths its cells give it", () => {
    const root = renderMd("| a | b |\n|---|---|\n| 1 | 2 |");
    expect(root.querySelectorAll("table")).toHaveLength(1);
    expect(root.querySelectorAll("col")).toHaveLength(0);
  });

  it("keeps the growing block's word spans only while it streams", () => {
    const { container, rerender } = render(<AnswerMarkdown text={long.slice(0, 3000)} streaming />);
    expect(container.querySelectorAll(".zuvo-word").length).toBeGreaterThan(0);
    rerender(<AnswerMarkdown text={long.slice(0, 3000)} streaming={false} />);
    expect(container.querySelectorAll(".zuvo-word")).toHaveLength(0);
  });
});
