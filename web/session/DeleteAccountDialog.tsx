// The settings tab's account deletion: what goes, a last warning, and the deletion itself. On
// success the page reloads and lands signed out.
import { AlertTriangle, Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import { errorMessage } from "../foundation/errors";
import { useLocalized } from "../foundation/i18n";
import { Modal } from "../foundation/ui";
import { pageReload, useAuthStore } from "./authStore";

const TEXT = {
  title: { en: "Delete Account", es: "Eliminar cuenta", de: "Konto löschen", fr: "Supprimer le compte" },
  before: {
    en: "This will",
    es: "Esto",
    de: "Damit werden dein Konto und alle zugehörigen Daten",
    fr: "Cela va",
  },
  permanently: {
    en: "permanently delete",
    es: "eliminará de forma permanente",
    de: "dauerhaft gelöscht",
    fr: "supprimer définitivement",
  },
  after: {
    en: "your account and all associated data:",
    es: "tu cuenta y todos los datos asociados:",
    de: ":",
    fr: "votre compte et toutes les données associées :",
  },
  list: {
    en: [
      "- Conversations & chat history",
      "- Portfolios & watchlists",
      "- Alerts & preferences",
      "- Analytics profile and events, removed shortly after, asynchronously. Desktop crash replays are deleted; the web app does not record them",
    ],
    es: [
      "- Conversaciones e historial de chat",
      "- Carteras y listas de seguimiento",
      "- Alertas y preferencias",
      "- Perfil y eventos de analítica, eliminados poco después, de forma asíncrona. Las grabaciones de fallos de escritorio se eliminan; la app web no las graba",
    ],
    de: [
      "- Unterhaltungen & Chatverlauf",
      "- Portfolios & Watchlists",
      "- Alarme & Einstellungen",
      "- Analyseprofil und Ereignisse, kurz danach asynchron entfernt. Absturz-Replays der Desktop-App werden gelöscht; die Web-App zeichnet keine auf",
    ],
    fr: [
      "- Conversations et historique du chat",
      "- Portefeuilles et listes de suivi",
      "- Alertes et préférences",
      "- Profil et événements d’analyse, supprimés peu après, de façon asynchrone. Les replays de plantage du bureau sont supprimés ; l’app web n’en enregistre pas",
    ],
  },
  final: {
    en: "This action cannot be undone.",
    es: "Esta acción no se puede deshacer.",
    de: "Diese Aktion kann nicht rückgängig gemacht werden.",
    fr: "Cette action est irréversible.",
  },
  cancel: { en: "Cancel", es: "Cancelar", de: "Abbrechen", fr: "Annuler" },
  confirm: {
    en: "Delete My Account",
    es: "Eliminar mi cuenta",
    de: "Mein Konto löschen",
    fr: "Supprimer mon compte",
  },
  failed: {
    en: "Failed to delete account",
    es: "No se pudo eliminar la cuenta",
    de: "Konto konnte nicht gelöscht werden",
    fr: "Impossible de supprimer le compte",
  },
} as const;

export function DeleteAccountDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const { L } = useLocalized();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    if (!open) return;
    setBusy(false);
    setError(null);
  }, [open]);

  if (!open) return null;

  const remove = async () => {
    setBusy(true);
    setError(null);
    try {
      await useAuthStore.getState().deleteAccount();
      pageReload.reload();
    } catch (failure) {
      setError(errorMessage(failure, L(TEXT.failed)));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Modal
      open
      onClose={() => !busy && onClose()}
      title={L(TEXT.title)}
      size="sm"
      testId="delete-account-dialog"
    >
      <div className="flex flex-col gap-3 p-4 text-sm text-zinc-300">
        <AlertTriangle className="h-6 w-6 text-red-500" aria-hidden="true" />
        <p>
          {L(TEXT.before)} <strong className="text-red-400">{L(TEXT.permanently)}</strong> {L(TEXT.after)}
        </p>
        <ul className="flex flex-col gap-0.5 text-xs text-zinc-400">
          {L<readonly string[]>(TEXT.list).map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ul>
        <p className="font-medium text-zinc-200">{L(TEXT.final)}</p>
        {error && (
          <p role="alert" className="text-xs text-red-400">
            {error}
          </p>
        )}
        <div className="flex justify-end gap-2">
          <button
            type="button"
            disabled={busy}
            onClick={onClose}
            className="rounded border border-zinc-700 px-3 py-1.5 text-sm text-zinc-200 hover:bg-zinc-800 disabled:opacity-50"
          >
            {L(TEXT.cancel)}
          </button>
          <button
            type="button"
            disabled={busy}
            onClick={() => void remove()}
            className="inline-flex items-center gap-1.5 rounded bg-red-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-red-500 disabled:opacity-50"
          >
            {busy && <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden="true" />}
            {L(TEXT.confirm)}
          </button>
        </div>
      </div>
    </Modal>
  );
}
