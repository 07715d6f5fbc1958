import { describe, expect, it } from "vitest";
import { createLaunchAlertSlot } from "./launchAlert";

function pageAt(href: string) {
  const location = new URL(href);
  const replaced: Array<[unknown, string]> = [];
  const history = {
    state: { keep: true },
    replaceState(state: unknown, _unused: string, url: string) {
      replaced.push([state, url]);
    },
  };
  return { target: { location, history } as unknown as Pick<Window, "location" | "history">, replaced };
}

describe("the launch alert", () => {
  it.each<[string, string, boolean, string | null]>([
    ["a valid alert on /", "/?zuvo_alert=r1&zuvo_occurrence=r1%3A5&tab=x#h", true, "/?tab=x#h"],
    ["a count of 0", "/?zuvo_alert=r1&zuvo_occurrence=r1%3A0", false, "/"],
    ["only the rule key", "/?zuvo_alert=r1", false, "/"],
    ["another rule's occurrence", "/?zuvo_alert=r1&zuvo_occurrence=r2%3A5", false, "/"],
    ["a valid alert on another path", "/settings?zuvo_alert=r1&zuvo_occurrence=r1%3A5", false, "/settings"],
    ["no keys", "/?tab=x", false, null],
  ])("%s", (_case, path, kept, cleanedTo) => {
    const slot = createLaunchAlertSlot();
    const page = pageAt(`https://app.test${path}`);
    slot.captureLaunchAlert(page.target);
    expect(page.replaced).toEqual(cleanedTo === null ? [] : [[{ keep: true }, cleanedTo]]);
    const taken = slot.takeLaunchAlert();
    expect(taken).toEqual(
      kept ? { type: "alert_rule_triggered", version: "1", ruleId: "r1", occurrenceId: "r1:5" } : null,
    );
    expect(slot.takeLaunchAlert()).toBeNull();
  });
});
