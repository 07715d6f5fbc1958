// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";
import { reportError, setErrorReporter } from "./errorReports";

afterEach(() => setErrorReporter(null));

describe("reportError", () => {
  it("hands the failure and its tags to the installed reporter, and a throwing one to nobody", () => {
    const reporter = vi.fn();
    setErrorReporter(reporter);
    const failure = new Error("boom");
    reportError(failure, { feature: "updater", op: "check" });
    expect(reporter).toHaveBeenCalledWith(failure, { feature: "updater", op: "check" }, undefined);
    setErrorReporter(() => {
      throw new Error("reporter down");
    });
    expect(() => reportError(failure, { feature: "updater" })).not.toThrow();
  });
});
