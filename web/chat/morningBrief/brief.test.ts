import { describe, expect, it } from "vitest";
import { briefMarkdown, cleanText, discussMessage, enableBody, isBriefOn, normaliseBrief } from "./brief";

describe("normalising", () => {
  it.each([
    ["null", ""],
    [" Undefined ", ""],
    ["NULL", ""],
    ["Guidance null for Q3", "Guidance unavailable for Q3"],
    ["EPS undefined; revenue NULL.", "EPS unavailable; revenue unavailable."],
    ["The deal was annulled", "The deal was annulled"],
    ["nullable", "nullable"],
    [42, ""],
  ])("%j reads %j", (input, output) => {
    expect(cleanText(input)).toBe(output);
  });

  it("uses the body, else the content, else the structured fields, keeping only non-empty texts", () => {
    expect(normaliseBrief({ body: "  ", content: "# From content" }).markdown).toBe("# From content");
    expect(normaliseBrief({ body: "null", content: "" }).markdown).toBeNull();
    const brief = normaliseBrief({
      title: "Tuesday",
      summary: "null",
      bullets: ["NVDA up", "null", " ", "Guidance null"],
      whatToWatch: ["CPI at 8:30"],
      createdAt: "2026-12-15T06:00:00Z",
      holdingsSnapshot: [{ symbol: "NVDA", quantity: 3 }, { symbol: "null" }, { symbol: "AAPL" }],
    });
    expect(brief).toMatchObject({
      empty: false,
      summary: "",
      bullets: ["NVDA up", "Guidance unavailable"],
      writtenAt: "2026-12-15T06:00:00Z",
      holdings: [
        { symbol: "NVDA", quantity: 3 },
        { symbol: "AAPL", quantity: 0 },
      ],
    });
    expect(briefMarkdown(brief)).toBe(
      "## Tuesday\n\n### Key points\n- NVDA up\n- Guidance unavailable\n\n### What to watch\n- CPI at 8:30",
    );
    expect(briefMarkdown(normaliseBrief({ title: "null", bullets: [] }))).toBe("");
  });
});

describe("configuration", () => {
  it.each([
    [{ briefingTypes: ["morning"] }, true],
    [{ briefingTypes: ["weekly"], briefingEnabled: true }, false],
    [{ briefingEnabled: true }, true],
    [{}, false],
    [null, false],
  ])("%j is on: %s", (config, on) => {
    expect(isBriefOn(config)).toBe(on);
  });

  it.each([
    [
      "keeps the other types and always sets morning and push",
      { briefingTypes: ["premarket", "weekly"], briefingTime: "06:15", briefingTimezone: "Asia/Tokyo" },
      "es",
      {
        time: "06:15",
        timezone: "Asia/Tokyo",
        locale: "es",
        channels: ["push"],
        enabled: { morning: true, premarket: true, postclose: false, weekly: true },
      },
    ],
    [
      "defaults the time and the zone, and speaks English for other languages",
      { briefingEnabled: false },
      "de",
      {
        time: "07:00",
        timezone: "Device/Zone",
        locale: "en",
        channels: ["push"],
        enabled: { morning: true, premarket: false, postclose: false, weekly: false },
      },
    ],
  ])("Enable %s", (_case, config, locale, body) => {
    expect(enableBody(config, locale, () => "Device/Zone")).toEqual(body);
  });
});

describe("discuss", () => {
  it("wraps the trimmed text cut to 1,200 characters", () => {
    const message = discussMessage(`  ${"x".repeat(5000)}`, "Intro:", "Ask?");
    expect(message).toBe(`Intro:\n\n${"x".repeat(1200)}\n\nAsk?`);
  });
});
