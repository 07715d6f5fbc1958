import { describe, expect, it } from "vitest";
import { isIsoTimestampMs, parseResearchDocument, researchPayloadBytes } from "./researchFormat";

const A = "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa";
const B = "bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb";
const AT = "2026-01-02T03:04:05.678Z";

const version = (id: string, parentVersionId: string | null, extra = {}) => ({
  id,
  parentVersionId,
  savedAt: AT,
  thesis: "t",
  invalidation: "",
  ...extra,
});
const question = (id: string, extra = {}) => ({
  id,
  text: "q",
  status: "open",
  savedAt: AT,
  updatedAt: AT,
  ...extra,
});
const body = (versions: unknown[], questions: unknown[] = [], extra = {}) => ({
  schemaVersion: 1,
  versions,
  questions,
  ...extra,
});

describe("research document body", () => {
  it("rebuilds a valid body with its keys in order", () => {
    const parsed = parseResearchDocument({
      questions: [{ updatedAt: AT, savedAt: AT, status: "answered", text: "q", id: B }],
      versions: [version(A, null)],
      schemaVersion: 1,
    });
    expect(parsed.ok && JSON.stringify(parsed.value)).toBe(
      JSON.stringify(body([version(A, null)], [question(B, { status: "answered" })])),
    );
  });

  it.each([
    ["an extra key on the body", body([], [], { more: 1 })],
    ["an extra key on a version", body([version(A, null, { more: 1 })])],
    ["a missing key on a question", body([], [{ id: B, text: "q", status: "open", savedAt: AT }])],
    ["a thesis of 16,385 characters", body([version(A, null, { thesis: "x".repeat(16_385) })])],
    ["a thesis holding NUL", body([version(A, null, { thesis: "a\u0000" })])],
    ["an id that is not a UUID", body([version("v1", null)])],
    ["a time without milliseconds", body([version(A, null, { savedAt: "2026-01-02T03:04:05Z" })])],
    ["one id used by a version and a question", body([version(A, null)], [question(A)])],
    ["a parent that is unknown", body([version(A, B)])],
    ["a parent cycle", body([version(A, B), version(B, A)])],
    [
      "21 versions",
      body(
        Array.from({ length: 21 }, (_, i) => version(`${A.slice(0, -2)}${String(i).padStart(2, "0")}`, null)),
      ),
    ],
    ["a status that is neither", body([], [question(B, { status: "closed" })])],
  ])("refuses %s", (_name, value) => {
    expect(parseResearchDocument(value)).toEqual({ ok: false, error: "format" });
  });

  it("keeps text as it is, untrimmed, and counts the payload in UTF-8 bytes", () => {
    const parsed = parseResearchDocument(body([version(A, null, { thesis: " € " })]));
    expect(parsed.ok && parsed.value.versions[0]?.thesis).toBe(" € ");
    expect(researchPayloadBytes({ versions: [], questions: [] })).toBe(
      '{"versions":[],"questions":[]}'.length,
    );
    expect(
      researchPayloadBytes({ versions: [version(A, null, { thesis: "€" })] as never, questions: [] }),
    ).toBe(JSON.stringify({ versions: [version(A, null, { thesis: "€" })], questions: [] }).length + 2);
  });

  it.each([
    [AT, true],
    ["2026-02-30T00:00:00.000Z", false],
    ["2026-01-02T03:04:05.678+00:00", false],
  ])("time %s is an ISO time: %s", (value, valid) => {
    expect(isIsoTimestampMs(value)).toBe(valid);
  });
});
