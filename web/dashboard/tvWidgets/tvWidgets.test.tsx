import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { emitAppEvent } from "../../foundation/events";
import { TradingViewTabs } from "./TradingViewTabs";
import { TradingViewWidget } from "./TradingViewWidget";

vi.mock("../heatmap/SectorHeatmap", () => ({ default: () => <p>sector map</p> }));
vi.mock("../heatmap/CryptoHeatmap", () => ({ default: () => <p>crypto map</p> }));
vi.mock("../screener", () => ({ Screener: () => <p>screener</p> }));

const scriptOf = (root: ParentNode) => root.querySelector("script") as HTMLScriptElement;

describe("TradingViewWidget", () => {
  it("builds the container, widget element and script with the merged configuration", () => {
    const { container } = render(
      <TradingViewWidget
        widgetType="events"
        config={{ locale: "en", colorTheme: "light" }}
        scriptHost="embed.test"
      />,
    );
    const host = container.firstElementChild as HTMLElement;
    const box = host.firstElementChild as HTMLElement;
    expect(box.className).toBe("tradingview-widget-container");
    expect(box.firstElementChild?.className).toBe("tradingview-widget-container__widget");
    const script = scriptOf(box);
    expect(script.src).toBe("https://embed.test/external-embedding/embed-widget-events.js");
    expect(script.type).toBe("text/javascript");
    expect(script.async).toBe(true);
    expect(JSON.parse(script.text)).toEqual({
      colorTheme: "light",
      isTransparent: false,
      backgroundColor: "#050507",
      locale: "en",
    });
  });

  it("rebuilds once per change of the configuration's text or type, and empties the host on unmount", () => {
    const view = render(<TradingViewWidget widgetType="events" config={{ a: 1 }} scriptHost="embed.test" />);
    const host = view.container.firstElementChild as HTMLElement;
    const first = scriptOf(host);
    view.rerender(<TradingViewWidget widgetType="events" config={{ a: 1 }} scriptHost="embed.test" />);
    expect(scriptOf(host)).toBe(first);
    view.rerender(<TradingViewWidget widgetType="events" config={{ a: 2 }} scriptHost="embed.test" />);
    const second = scriptOf(host);
    expect(second).not.toBe(first);
    expect(host.querySelectorAll("script")).toHaveLength(1);
    view.rerender(
      <TradingViewWidget widgetType="forex-cross-rates" config={{ a: 2 }} scriptHost="embed.test" />,
    );
    expect(scriptOf(host)).not.toBe(second);
    expect(scriptOf(host).src).toMatch(/embed-widget-forex-cross-rates\.js$/);
    view.unmount();
    expect(host.childNodes).toHaveLength(0);
  });
});

describe("TradingViewTabs", () => {
  it("keeps every pane mounted, shows only the active one and reports each switch", async () => {
    const onTabChange = vi.fn();
    const { container } = render(<TradingViewTabs onTabChange={onTabChange} />);
    expect(await screen.findByText("sector map")).toBeInTheDocument();
    const pane = (id: string) => container.querySelector(`[data-pane="${id}"]`) as HTMLElement;
    expect(pane("heatmap").getAttribute("aria-hidden")).toBe("false");
    expect(pane("calendar").getAttribute("aria-hidden")).toBe("true");
    const calendarScript = scriptOf(pane("calendar"));
    expect(JSON.parse(calendarScript.text)).toMatchObject({ countryFilter: "us,eu,gb,jp,cn,ca,au" });

    for (const name of ["Calendar", "Forex Rates", "Screener", "Crypto Heatmap", "Heatmap"])
      act(() => fireEvent.click(screen.getByRole("tab", { name })));
    expect(onTabChange.mock.calls).toEqual([
      ["calendar"],
      ["forex-rates"],
      ["screener"],
      ["crypto-heatmap"],
      ["heatmap"],
    ]);
    act(() => fireEvent.click(screen.getByRole("tab", { name: "Calendar" })));
    expect(pane("calendar").getAttribute("aria-hidden")).toBe("false");
    expect(screen.getByRole("tab", { name: "Calendar" })).toHaveAttribute("aria-selected", "true");
    expect(scriptOf(pane("calendar"))).toBe(calendarScript);
    expect(screen.getByText("crypto map")).toBeInTheDocument();
    expect(screen.getByText("screener")).toBeInTheDocument();
  });

  it("brings the heat-map tab forward when the sector heat map is focused, and only then", async () => {
    const onTabChange = vi.fn();
    const { container } = render(<TradingViewTabs onTabChange={onTabChange} />);
    await screen.findByText("sector map");
    const shown = () =>
      container.querySelector('[data-pane][aria-hidden="false"]')?.getAttribute("data-pane");
    act(() => fireEvent.click(screen.getByRole("tab", { name: "Calendar" })));
    act(() => emitAppEvent("zuvo:focus-widget", { widget: "quotes", market: "japan" }));
    expect(shown()).toBe("calendar");
    act(() => emitAppEvent("zuvo:focus-widget", { widget: "sector-heatmap", market: "japan" }));
    expect(shown()).toBe("heatmap");
    expect(screen.getByRole("tab", { name: "Heatmap" })).toHaveAttribute("aria-selected", "true");
    expect(onTabChange.mock.calls).toEqual([["calendar"], ["heatmap"]]);
  });
});
