import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { StatusPage } from "./StatusPanel";
import { fetchServiceStatus, STATUS_TIMEOUT_MS, type StatusGroup } from "./serviceStatus";

const service = (name: string, ok: boolean, error?: string) => ({
  name,
  path: `/${name.toLowerCase()}`,
  ok,
  latencyMs: 120,
  ...(error ? { error } : {}),
});

const reports: Record<StatusGroup, unknown> = {
  dashboard: { ok: 2, total: 2, services: [service("Quotes", true), service("News", true)] },
  movers: { ok: 3, total: 4, services: [service("Gainers", true), service("Losers", false, "upstream 502")] },
  macro: { ok: 1, total: 1, services: [service("Rates", true)] },
  markets: { ok: 1, total: 1, services: [service("Hours", true)] },
};

/** The real status request over a fetch that answers from `answers`, or never for a group left out. */
function checkWith(answers: Partial<Record<StatusGroup, unknown>>) {
  const doFetch = vi.fn((url: string, init?: RequestInit) => {
    const group = url.split("/").at(-1) as StatusGroup;
    if (!(group in answers)) {
      return new Promise<Response>((_, reject) =>
        init?.signal?.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError"))),
      );
    }
    return Promise.resolve(Response.json(answers[group]));
  });
  const check = (group: StatusGroup) =>
    fetchServiceStatus(group, { baseUrl: "https://api.test", transport: async () => doFetch });
  return { check, doFetch };
}

const row = (group: StatusGroup) => screen.getByTestId(`status-group-${group}`);

afterEach(() => vi.useRealTimers());

describe("StatusPanel", () => {
  it("shows the groups that answered while a silent one fails alone at 12 s", async () => {
    vi.useFakeTimers();
    const { dashboard, movers, macro } = reports;
    const { check } = checkWith({ dashboard, movers, macro });
    render(<StatusPage check={check} />);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(within(row("dashboard")).getByText("Available")).toBeInTheDocument();
    expect(within(row("markets")).getByText("Checking…")).toBeInTheDocument();
    expect(screen.getByTestId("status-overall")).toHaveTextContent("Checking system status…");
    expect(screen.getByRole("button", { name: "Checking…" })).toBeDisabled();
    // The group with a service down opens by itself.
    expect(within(row("movers")).getByText("1 issue detected")).toBeInTheDocument();
    expect(within(screen.getByTestId("status-details-movers")).getByText("upstream 502")).toBeInTheDocument();
    expect(screen.queryByTestId("status-details-dashboard")).toBeNull();

    await act(async () => {
      await vi.advanceTimersByTimeAsync(STATUS_TIMEOUT_MS);
    });
    expect(within(row("markets")).getByText("Status check failed")).toBeInTheDocument();
    expect(within(row("dashboard")).getByText("Available")).toBeInTheDocument();
    expect(screen.getByTestId("status-overall")).toHaveTextContent(
      "Some services may be unavailable6 of 7 services available",
    );
    fireEvent.click(within(row("markets")).getByRole("button"));
    expect(screen.getByTestId("status-details-markets")).toHaveTextContent(
      "Could not reach status endpoint: No answer within 12 s",
    );
    expect(screen.getByRole("button", { name: "Refresh" })).toBeEnabled();
    expect(screen.getByText(/^Checked /)).toBeInTheDocument();
  });

  it("says all is well when every group is fully up, and checks again on Refresh", async () => {
    const up = { ...reports, movers: { ok: 4, total: 4, services: [service("Gainers", true)] } };
    const { check, doFetch } = checkWith(up);
    render(<StatusPage check={check} />);
    expect(await screen.findByText("All systems operational")).toBeInTheDocument();
    expect(screen.getByText("8 of 8 services available")).toBeInTheDocument();
    expect(screen.queryByTestId("status-details-movers")).toBeNull();
    expect(doFetch).toHaveBeenCalledTimes(4);
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Refresh" }));
    });
    expect(doFetch).toHaveBeenCalledTimes(8);
  });
});
