// The add dialog's broker card: offered only with the link, it closes the dialog and starts it.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { PortfolioApi } from "../api";
import type { BrokerageApi } from "../brokerage/api";
import { testBrokerageStore } from "../brokerage/testing";
import { EMPTY_HOLDINGS } from "../brokerage/types";
import { createPortfolioStore } from "../store";
import { AddHoldingDialog } from "./AddHoldingDialog";
import { PortfolioDepsProvider } from "./context";

afterEach(cleanup);

async function setup(enabled: boolean) {
  const api = {
    getFeatureEnabled: vi.fn(async () => enabled),
    getStatus: vi.fn(async () => ({ connected: false })),
    register: vi.fn(async () => {}),
    getConnectUrl: vi.fn(async () => ({ redirectURI: "https://consent.example/x" })),
    listAccounts: vi.fn(async () => ({ accounts: [] })),
    getBrokerages: vi.fn(async () => ({ brokerages: [] })),
    getHoldings: vi.fn(async () => EMPTY_HOLDINGS),
    sync: vi.fn(),
    disconnect: vi.fn(),
  } as BrokerageApi;
  const brokerage = testBrokerageStore(api);
  const { usePortfolioStore: store } = createPortfolioStore({ api: {} as PortfolioApi });
  store.setState({ addModalOpen: true });
  render(
    <PortfolioDepsProvider
      value={{
        store,
        brokerage,
        searchAssets: vi.fn(),
        openAsset: vi.fn(),
        confirm: () => true,
        requestSignIn: vi.fn(),
        now: Date.now,
      }}
    >
      <AddHoldingDialog />
    </PortfolioDepsProvider>,
  );
  await act(async () => {});
  return { api, store };
}

describe("add dialog broker card", () => {
  it("with the link offered: the choice prompt, and the card closes the dialog and connects", async () => {
    const { api, store } = await setup(true);
    expect(screen.getByText("How do you want to add holdings?")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: /Connect a broker or exchange/ }));
    await act(async () => {});
    expect(store.getState().addModalOpen).toBe(false);
    expect(api.register).toHaveBeenCalledTimes(1);
  });

  it("without it: manual only and no card", async () => {
    const { api } = await setup(false);
    expect(api.getFeatureEnabled).toHaveBeenCalledTimes(1);
    expect(screen.getByText("Add a holding manually")).toBeInTheDocument();
    expect(screen.queryByTestId("add-broker-card")).toBeNull();
  });
});
