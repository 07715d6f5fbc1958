// The partner offers in the DOM: cards from the service's list, a click that records and opens,
// addresses that must not leave the window, and a list that did not load.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { AffiliatePartnersApi } from "./api";
import { PartnerOffers } from "./PartnerOffers";
import type { PartnerOffer } from "./types";

const ALPACA: PartnerOffer = {
  slug: "alpaca",
  displayName: "Alpaca",
  assetClass: "Stocks & crypto",
  disclosure: "Brokerage services are provided by the partner.",
};
const KRAKEN: PartnerOffer = {
  slug: "kraken",
  displayName: "Kraken",
  assetClass: "Crypto",
  disclosure: "Crypto is volatile.",
};

function setup(api: Partial<AffiliatePartnersApi> = {}) {
  const full: AffiliatePartnersApi = {
    getPartners: vi.fn(async () => [ALPACA, KRAKEN]),
    recordClick: vi.fn(async (slug: string) => ({ url: `https://partner.example/${slug}` })),
    ...api,
  };
  const open = vi.fn(async (_url: string) => {});
  render(<PartnerOffers api={full} open={open} />);
  return { api: full, open };
}

const settle = () => act(async () => {});

afterEach(cleanup);

describe("partner offers", () => {
  it("shows one card per partner of the answer, under the heading", async () => {
    const { api } = setup({
      getPartners: vi.fn(async () => [ALPACA, { displayName: "No slug" } as PartnerOffer, KRAKEN]),
    });
    await settle();
    expect(api.getPartners).toHaveBeenCalledWith();
    expect(screen.getByRole("heading", { name: "Open a new account" })).toBeInTheDocument();
    const cards = screen.getAllByRole("listitem");
    expect(cards).toHaveLength(2);
    expect(cards[0]).toHaveTextContent("Alpaca");
    expect(cards[0]).toHaveTextContent("Stocks & crypto");
    expect(cards[0]).toHaveTextContent("Brokerage services are provided by the partner.");
    expect(cards[1]).toHaveTextContent("Crypto is volatile.");
    expect(screen.getByRole("button", { name: "Open an account with Kraken" })).toBeInTheDocument();
    expect(screen.queryByText("No slug")).toBeNull();
  });

  it("a click records it and opens the returned address; a second click while it runs does nothing", async () => {
    let answer: (value: { url: string }) => void = () => {};
    const recordClick = vi.fn(
      () =>
        new Promise<{ url: string }>((resolve) => {
          answer = resolve;
        }),
    );
    const { open } = setup({ recordClick });
    await settle();
    const button = screen.getByRole("button", { name: "Open an account with Kraken" });
    fireEvent.click(button);
    fireEvent.click(screen.getByRole("button", { name: "Open an account with Alpaca" }));
    expect(recordClick).toHaveBeenCalledTimes(1);
    expect(recordClick).toHaveBeenCalledWith("kraken");
    await act(async () => answer({ url: "https://partner.example/kraken?ref=desk" }));
    expect(open).toHaveBeenCalledTimes(1);
    expect(open).toHaveBeenCalledWith("https://partner.example/kraken?ref=desk");
    fireEvent.click(button);
    await settle();
    expect(recordClick).toHaveBeenCalledTimes(2);
  });

  it.each([
    ["plain http", "http://partner.example/alpaca"],
    ["a script", "javascript:alert(1)"],
    ["the app's own scheme", "zuvo://brokerage/callback?status=SUCCESS"],
    ["a file", "file:///etc/passwd"],
    ["no address", ""],
  ])("%s from the service opens nothing", async (_label, url) => {
    const { open, api } = setup({ recordClick: vi.fn(async () => ({ url })) });
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Open an account with Alpaca" }));
    await settle();
    expect(api.recordClick).toHaveBeenCalledWith("alpaca");
    expect(open).not.toHaveBeenCalled();
    // The card stays and can be used again.
    expect(screen.getByRole("button", { name: "Open an account with Alpaca" })).toBeEnabled();
  });

  it("a refused click opens nothing and leaves the offers usable", async () => {
    const recordClick = vi
      .fn<AffiliatePartnersApi["recordClick"]>()
      .mockRejectedValueOnce(new Error("500"))
      .mockResolvedValueOnce({ url: "https://partner.example/alpaca" });
    const { open } = setup({ recordClick });
    await settle();
    const button = screen.getByRole("button", { name: "Open an account with Alpaca" });
    fireEvent.click(button);
    await settle();
    expect(open).not.toHaveBeenCalled();
    fireEvent.click(button);
    await settle();
    expect(open).toHaveBeenCalledWith("https://partner.example/alpaca");
  });

  it.each([
    ["a failed load", () => Promise.reject(new Error("Failed to fetch"))],
    ["an empty list", () => Promise.resolve([])],
    ["a load still running", () => new Promise<PartnerOffer[]>(() => {})],
  ])("%s shows nothing", async (_label, getPartners) => {
    setup({ getPartners: vi.fn(getPartners) });
    await settle();
    expect(screen.queryByTestId("partner-offers")).toBeNull();
    expect(screen.queryByText("Open a new account")).toBeNull();
  });
});
