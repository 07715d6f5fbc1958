import { Fragment } from "react";
import { type TranslateFn, useT } from "../foundation/i18n";
import { IS_IOS } from "../foundation/platform";
import { Section } from "./Section";
import { type KeyCap, type ModifierCaps, modifierCaps, SHORTCUT_GROUPS } from "./shortcuts";

function capText(cap: KeyCap, caps: ModifierCaps, t: TranslateFn): string {
  switch (cap.kind) {
    case "mod":
      return caps.mod;
    case "shift":
      return caps.shift;
    case "delete":
      return caps.delete;
    case "word":
      return t(cap.key);
    case "literal":
      return cap.text;
  }
}

function browserCaps(): ModifierCaps {
  const nav = typeof navigator === "undefined" ? undefined : navigator;
  return modifierCaps({ userAgent: nav?.userAgent ?? "", platform: nav?.platform ?? "", isIos: IS_IOS });
}

export function ShortcutsSection() {
  const t = useT();
  const caps = browserCaps();
  return (
    <Section heading={t("settings.shortcuts.heading")} testId="settings-shortcuts">
      {IS_IOS ? <p className="text-xs text-zinc-400">{t("settings.shortcuts.externalKeyboard")}</p> : null}
      <div className="grid grid-cols-1 gap-4 sm:grid-cols-2">
        {SHORTCUT_GROUPS.map((group) => (
          <table key={group.title} className="h-fit w-full self-start text-sm">
            <caption className="pb-1 text-left text-xs font-semibold tracking-wide text-zinc-500 uppercase">
              {t(group.title)}
            </caption>
            <tbody>
              {group.rows.map((row) => (
                <tr key={row.label} data-testid="shortcut-row">
                  <td className="py-1 pr-3 whitespace-nowrap">
                    {row.keys.map((cap, index) => (
                      // biome-ignore lint/suspicious/noArrayIndexKey: a row's caps never reorder.
                      <Fragment key={index}>
                        {index > 0 ? " " : null}
                        <kbd className="inline-block min-w-6 rounded border border-zinc-700 bg-zinc-900 px-1.5 py-0.5 text-center font-mono text-xs text-zinc-200 shadow-[0_1px_0_#3f3f46]">
                          {capText(cap, caps, t)}
                        </kbd>
                      </Fragment>
                    ))}
                  </td>
                  <td className="py-1 text-zinc-300">{t(row.label)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        ))}
      </div>
    </Section>
  );
}
