// Test support: a brokerage store over a given service, with nothing leaving the page.
import { vi } from "vitest";
import type { BrokerageApi } from "./api";
import { type BrokerageStore, createBrokerageStore } from "./store";

export function testBrokerageStore(api: BrokerageApi): BrokerageStore {
  return createBrokerageStore({
    api,
    isWebBuild: false,
    navigate: vi.fn(),
    openExternal: vi.fn(async () => {}),
    emit: vi.fn(),
    text: (key) => key,
    window: null,
  }).useBrokerageStore;
}
