import { useState } from "react";
import { useT } from "../foundation/i18n";
import { ConfirmDialog } from "../foundation/ui";
import { useAuthStore } from "../session/authStore";

export function LogOutSection() {
  const t = useT();
  const [confirming, setConfirming] = useState(false);
  return (
    <section data-testid="settings-logout" className="flex flex-wrap gap-2 border-t border-zinc-800 pt-5">
      <button
        type="button"
        onClick={() => setConfirming(true)}
        className="rounded border border-zinc-700 px-4 py-2 text-sm text-zinc-100 hover:bg-zinc-800"
      >
        {t("settings.logout.button")}
      </button>
      {/* "Delete Account" joins here with the account-deletion dialog. */}
      <ConfirmDialog
        open={confirming}
        title={t("settings.logout.title")}
        message={t("settings.logout.message")}
        cancelLabel={t("settings.logout.cancel")}
        confirmLabel={t("settings.logout.confirm")}
        onCancel={() => setConfirming(false)}
        onConfirm={() => {
          setConfirming(false);
          void useAuthStore.getState().logout();
        }}
      />
    </section>
  );
}
