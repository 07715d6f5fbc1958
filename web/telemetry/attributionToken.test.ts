import { describe, expect, it } from "vitest";
import {
  ATTRIBUTION_TOKEN_KEY,
  peekAttributionToken,
  storeAttributionToken,
  takeAttributionToken,
} from "./attributionToken";

describe("attribution token", () => {
  it("is kept across a reload in local storage until taken", () => {
    storeAttributionToken("att-1");
    expect(window.localStorage.getItem(ATTRIBUTION_TOKEN_KEY)).toBe("att-1");
    expect(peekAttributionToken()).toBe("att-1");
    expect(takeAttributionToken()).toBe("att-1");
    expect(peekAttributionToken()).toBeNull();
    expect(window.localStorage.getItem(ATTRIBUTION_TOKEN_KEY)).toBeNull();
    window.localStorage.setItem(ATTRIBUTION_TOKEN_KEY, "from-before");
    expect(takeAttributionToken()).toBe("from-before");
  });
});
