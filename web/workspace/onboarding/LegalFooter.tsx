// Terms and privacy links of the screens before sign-in; they open through the opener, in a new
// window, so the app's own view never navigates away.
import { useT } from "../../foundation/i18n";
import { MAKER_SITE_URL } from "../../session/auth/fields";
import { openUrl } from "../../shell/opener";

export const TERMS_URL = `${MAKER_SITE_URL}/terms`;
export const PRIVACY_URL = `${MAKER_SITE_URL}/privacy-policy`;

export function LegalFooter() {
  const t = useT();
  const link = (url: string, label: string, testId: string) => (
    <a
      href={url}
      target="_blank"
      rel="noopener noreferrer"
      className="hover:underline"
      data-testid={testId}
      onClick={(event) => {
        event.preventDefault();
        openUrl(url).catch(() => {
          // A refused address stays where it is; nothing else to do on this screen.
        });
      }}
    >
      {label}
    </a>
  );
  return (
    <footer className="flex justify-center gap-4 text-xs text-stone-500">
      {link(TERMS_URL, t("welcome.terms"), "legal-terms")}
      {link(PRIVACY_URL, t("welcome.privacy"), "legal-privacy")}
    </footer>
  );
}
