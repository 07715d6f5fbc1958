import { Mail } from "lucide-react";
import { BuildEnv } from "../foundation/buildEnv";
import { useT } from "../foundation/i18n";
import { IS_NATIVE_SHELL } from "../foundation/platform";
import { openUrl } from "../shell/opener";
import { Section } from "./Section";

const BUTTON_CLASS =
  "flex w-fit items-center gap-2 rounded border border-zinc-700 px-3 py-2 text-sm text-zinc-100 hover:bg-zinc-800";

/** Inside the shell the desktop's mail program opens through the opener; a browser follows the link. */
export function ContactSection() {
  const t = useT();
  const address = BuildEnv.CONTACT_EMAIL;
  // A build without a contact address shows no button that could not work.
  if (address === "") return null;
  const href = `mailto:${address}`;
  const content = (
    <>
      <Mail size={16} aria-hidden="true" className="text-zinc-400" />
      <span>{t("settings.contact.getInTouch")}</span>
      <span className="text-zinc-400">{address}</span>
    </>
  );
  return (
    <Section heading={t("settings.contact.heading")} testId="settings-contact">
      {IS_NATIVE_SHELL ? (
        <button
          type="button"
          className={BUTTON_CLASS}
          onClick={() => {
            openUrl(href).catch((error: unknown) => console.warn("[Settings] could not open", href, error));
          }}
        >
          {content}
        </button>
      ) : (
        <a href={href} className={BUTTON_CLASS}>
          {content}
        </a>
      )}
    </Section>
  );
}
