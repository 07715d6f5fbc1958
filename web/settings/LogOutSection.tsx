import { useState } from "react";
import { useLocalized, useT } from "../foundation/i18n";
import { ConfirmDialog } from "../foundation/ui";
import { useAuthStore } from "../session/authStore";
import { DeleteAccountDialog } from "../session/DeleteAccountDialog";

const DELETE_ACCOUNT = {
  en: "Delete Account",
  es: "Eliminar cuenta",
  de: "Konto löschen",
  fr: "Supprimer le compte",
};

export function LogOutSection() {
  const t = useT();
  const { L } = useLocalized();
  const [confirming, setConfirming] = useState(false);
  const [deleting, setDeleting] = useState(false);
  return (
    <section data-testid="settings-logout" className="flex flex-wrap gap-2 border-t border-zinc-800 pt-5">
      <button
        type="button"
        onClick={() => setConfirming(true)}
        className="rounded border border-zinc-700 px-4 py-2 text-sm text-zinc-100 hover:bg-zinc-800"
      >
        {t("settings.logout.button")}
      </button>
      <button
        type="button"
        onClick={() => setDeleting(true)}
        className="rounded border border-red-900 px-4 py-2 text-sm text-red-400 hover:bg-red-950"
      >
        {L(DELETE_ACCOUNT)}
      </button>
      <DeleteAccountDialog open={deleting} onClose={() => setDeleting(false)} />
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
