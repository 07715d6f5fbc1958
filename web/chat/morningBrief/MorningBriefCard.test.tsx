// The card against the real API client and a small brief service behind msw.
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { HttpResponse, http } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { API_BASE_URL } from "../../session/api";
import { resetApiStateForTests } from "../../session/api/testing";
import { useAuthStore } from "../../session/authStore";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { panelTest, resetPanelStore, useChatStore } from "../panel/testing";
import { MorningBriefCard } from "./MorningBriefCard";

vi.mock("../index", () => import("../panel/testing"));

const url = (path: string) => `${API_BASE_URL}${path}`;
const server = setupServer();
const service = {
  latest: [] as (() => Response | Promise<Response>)[],
  config: { briefingTypes: ["morning"], briefingTime: "07:00", briefingTimezone: "Europe/Madrid" } as unknown,
  configStatus: 200,
  generated: { reason: undefined as string | undefined },
  requests: [] as string[],
  configBodies: [] as string[],
};
const latestIs = (...answers: (() => Response | Promise<Response>)[]) => {
  service.latest = answers;
};
const json =
  (body: unknown, status = 200) =>
  () =>
    HttpResponse.json(body as object, { status });

beforeAll(() => server.listen({ onUnhandledRequest: "error" }));
afterAll(() => server.close());
beforeEach(() => {
  resetApiStateForTests();
  resetPanelStore();
  Object.assign(service, {
    latest: [json({ empty: true })],
    config: { briefingTypes: [], briefingTime: "07:00", briefingTimezone: "Europe/Madrid" },
    configStatus: 200,
    generated: {},
    requests: [],
    configBodies: [],
  });
  server.use(
    http.get(url("/briefing/morning/latest"), () => {
      service.requests.push("GET latest");
      const next = service.latest.length > 1 ? service.latest.shift()! : service.latest[0]!;
      return next();
    }),
    http.put(url("/briefing/morning/config"), async ({ request }) => {
      const body = await request.text();
      service.requests.push(body ? "PUT config (body)" : "PUT config");
      if (body) service.configBodies.push(body);
      return service.configStatus === 200
        ? HttpResponse.json(service.config as object)
        : HttpResponse.json({ message: "no" }, { status: service.configStatus });
    }),
    http.post(url("/briefing/morning/generate"), ({ request }) => {
      service.requests.push(`POST generate ${new URL(request.url).search}`);
      return HttpResponse.json(service.generated);
    }),
  );
  useAuthStore.setState({
    isAuthenticated: true,
    user: { id: "u1", email: "u@example.com", role: "USER", createdAt: "2026-01-01T00:00:00Z" },
  });
  useLayoutStore.setState({ chatCollapsed: false });
});
afterEach(() => {
  server.resetHandlers();
  useAuthStore.setState({ isAuthenticated: false, user: null });
});

const settle = async () => {
  await act(async () => {
    for (let i = 0; i < 20; i++) await new Promise((resolve) => setTimeout(resolve, 0));
  });
};

describe("MorningBriefCard", () => {
  it("requests nothing and shows nothing while signed out", async () => {
    useAuthStore.setState({ isAuthenticated: false, user: null });
    const { container } = render(<MorningBriefCard />);
    await settle();
    expect(container.innerHTML).toBe("");
    expect(service.requests).toEqual([]);
  });

  it.each([
    ["401", json({ message: "x" }, 401), "Your session expired. Please sign in again."],
    [
      "400",
      json({ message: "x" }, 400),
      "Add at least one asset to your watchlist to generate Morning Brief.",
    ],
    ["403", json({ message: "x" }, 403), "Morning Brief is not available for this account."],
    ["500", json({ message: "x" }, 500), "Network or server error. Try again."],
  ])("a %s answer says so", async (_status, answer, text) => {
    latestIs(answer);
    render(<MorningBriefCard />);
    expect((await screen.findByRole("alert")).textContent).toBe(text);
  });

  it("an empty brief that is off offers Enable, which sends the full body and loads again", async () => {
    service.config = { briefingTypes: ["postclose"], briefingTime: "06:45", briefingTimezone: "Asia/Tokyo" };
    render(<MorningBriefCard />);
    expect(await screen.findByText("Morning Brief is not enabled yet.")).toBeTruthy();
    expect(service.requests).toEqual(["GET latest", "PUT config"]);
    service.config = {
      briefingTypes: ["morning", "postclose"],
      briefingTime: "06:45",
      briefingTimezone: "Asia/Tokyo",
    };
    service.generated = { reason: "empty_watchlist" };
    fireEvent.click(screen.getByRole("button", { name: "Enable" }));
    await settle();
    expect(JSON.parse(service.configBodies[0]!)).toEqual({
      time: "06:45",
      timezone: "Asia/Tokyo",
      locale: "en",
      channels: ["push"],
      enabled: { morning: true, premarket: false, postclose: true, weekly: false },
    });
    // Now on and still empty: the card writes it once by itself; an empty watchlist says so.
    expect(service.requests.slice(2)).toEqual([
      "PUT config (body)",
      "GET latest",
      "PUT config",
      "POST generate ?type=morning",
      "GET latest",
      "PUT config",
    ]);
    expect(screen.getByText("Add assets to your watchlist to get a Morning Brief.")).toBeTruthy();
  });

  it("generates an empty brief that is on once per card, however often it renders or refreshes", async () => {
    service.config = { briefingTypes: ["morning"], briefingTime: "07:00", briefingTimezone: "Europe/Madrid" };
    const { rerender } = render(<MorningBriefCard />);
    await settle();
    expect(screen.getByText("Enabled. It will generate automatically at 07:00 Europe/Madrid.")).toBeTruthy();
    rerender(<MorningBriefCard />);
    fireEvent.click(screen.getByRole("button", { name: "Refresh" }));
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Refresh" }));
    await settle();
    expect(service.requests.filter((r) => r.startsWith("POST generate"))).toHaveLength(1);
    fireEvent.click(screen.getByRole("button", { name: "Generate now" }));
    await settle();
    expect(service.requests.filter((r) => r.startsWith("POST generate"))).toHaveLength(2);
  });

  it("only the newest load writes, and a failed configuration read is ignored", async () => {
    let releaseFirst: () => void = () => {};
    const first = new Promise<void>((resolve) => {
      releaseFirst = resolve;
    });
    service.configStatus = 500;
    latestIs(
      async () => {
        await first;
        return HttpResponse.json({ title: "Old brief", summary: "stale" });
      },
      json({ title: "New brief", summary: "fresh", generatedAt: "2026-12-15T06:00:00Z" }),
    );
    render(<MorningBriefCard />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Refresh" }));
    await settle();
    releaseFirst();
    await settle();
    expect(screen.getByText("New brief")).toBeTruthy();
    expect(screen.queryByText("Old brief")).toBeNull();
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByTestId("brief-written").textContent).toMatch(/^[A-Z][a-z]{2}/);
  });

  it("shows a structured brief cleaned of null texts, with its names", async () => {
    latestIs(
      json({
        title: "Tuesday",
        summary: "null",
        bullets: ["Guidance null for Q3", "The deal was annulled"],
        holdingsSnapshot: [
          { symbol: "NVDA", quantity: 3 },
          { symbol: "AAPL", quantity: 0 },
        ],
      }),
    );
    render(<MorningBriefCard />);
    await settle();
    expect(screen.getByText("Guidance unavailable for Q3")).toBeTruthy();
    expect(screen.getByText("The deal was annulled")).toBeTruthy();
    expect(screen.queryByText("null")).toBeNull();
    expect(screen.getByTestId("brief-names").textContent).toBe("Your namesNVDA ×3AAPL");
  });

  it("renders a Markdown body without raw HTML or unsafe links", async () => {
    latestIs(
      json({
        body: "## Today\n\n<script>alert(1)</script>\n\n[bad](javascript:alert(1)) [ok](https://example.com/a)",
      }),
    );
    render(<MorningBriefCard />);
    await settle();
    const body = screen.getByTestId("brief-markdown");
    // Long answers are parsed a few blocks per task.
    await waitFor(() => expect(body.querySelector(".zuvo-md-pending")).toBeNull());
    expect(body.querySelector("h2")?.textContent).toBe("Today");
    expect(body.querySelector("script")).toBeNull();
    expect([...body.querySelectorAll("a")].map((a) => a.getAttribute("href"))).toEqual([
      "https://example.com/a",
    ]);
  });

  it("Discuss unfolds the chat and sends the first 1,200 characters in a new tab under its label", async () => {
    latestIs(json({ content: `  ${"y".repeat(5000)}  ` }));
    useLayoutStore.setState({ chatCollapsed: true });
    const tabsBefore = useChatStore.getState().tabs.length;
    render(<MorningBriefCard />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Discuss in Zuvo AI" }));
    await settle();
    expect(useLayoutStore.getState().chatCollapsed).toBe(false);
    expect(useChatStore.getState().tabs.length).toBe(tabsBefore + 1);
    const tab = useChatStore.getState().activeTab();
    expect(tab.title).toBe("Morning Brief");
    expect(tab.messages[0]?.displayLabel).toBe("Morning Brief");
    expect(panelTest.streams.at(-1)!.request.messages.at(-1)!.content).toBe(
      `Here is my Morning Brief for today:\n\n${"y".repeat(1200)}\n\nWhat are the practical implications and what should I watch this session?`,
    );
  });
});
