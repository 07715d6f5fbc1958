// The web build's public "/delete-account" page: what is deleted and what is kept, readable before
// signing in; then sign-in through the auth modal and a confirmed deletion on the page itself.
import { Loader2 } from "lucide-react";
import { type ReactNode, useEffect, useState } from "react";
import { BuildEnv } from "../foundation/buildEnv";
import { errorMessage } from "../foundation/errors";
import { emitAppEvent } from "../foundation/events";
import { setLocaleOverride, UI_LOCALES, type UiLocale, useLocaleStore } from "../foundation/i18n";
import { BrandLogo } from "../foundation/ui";
import { TERMS_URL } from "./auth/fields";
import { useAuthStore } from "./authStore";

interface PageTexts {
  title: string;
  intro: string;
  deletedTitle: string;
  deleted: readonly string[];
  retainedTitle: string;
  retained: readonly string[];
  timingTitle: string;
  timing: string;
  signedIn: string;
  deleteCta: string;
  confirmTitle: string;
  confirmBody: string;
  confirmCheck: string;
  confirmButton: string;
  cancel: string;
  deleting: string;
  successTitle: string;
  successBody: string;
  backHome: string;
  signIn: string;
  signedOut: string;
  emailRequest: string;
  emailHint: string;
  errorFallback: string;
  loading: string;
  terms: string;
}

const contact = BuildEnv.CONTACT_EMAIL;

export const DELETE_ACCOUNT_PAGE_TEXT: Readonly<Record<UiLocale, PageTexts>> = {
  en: {
    title: "Delete your Zuvo Terminal account",
    intro:
      "This page is the public way to delete a Zuvo Terminal account and the data tied to it. You can read what is removed before you sign in. Deletion runs on the same account action as Settings → Delete Account.",
    deletedTitle: "Deleted when you confirm",
    deleted: [
      "Profile, email address, and sign-in credentials",
      "Conversations and chat history",
      "Portfolios, watchlists, alerts, and preferences",
      "Files you uploaded in chat",
      "Saved AI memory for this account",
      "Brokerage connection on our side and at the brokerage provider",
      "Apple sign-in token, if you signed in with Apple",
      "Product-analytics profile, events, and session recordings (PostHog)",
      "Crash groups that contain only this account, and desktop crash replays (Sentry). The web app does not record Sentry replays",
    ],
    retainedTitle: "Kept, and for how long",
    retained: [
      "Anonymized product statistics that are no longer linked to you",
      "Sentry crash groups shared with other people. Sentry cannot delete one person inside a shared crash. Reports store an account id, not an email. Older desktop reports that already included an email stay until Sentry’s retention window.",
      "Encrypted database backups, for up to 30 days, then they age out",
    ],
    timingTitle: "Timing",
    timing:
      "The account is removed as soon as you confirm. Analytics deletion starts at the same time and does not delay or undo that. PostHog deletes the profile, events, and recordings shortly after, asynchronously. If a vendor is unavailable, we retry and still complete your account deletion.",
    signedIn: "Signed in as",
    deleteCta: "Delete my account",
    confirmTitle: "Confirm permanent deletion",
    confirmBody:
      "This cannot be undone. Your Zuvo Terminal account and the data listed above will be deleted.",
    confirmCheck: "I understand this permanently deletes my account",
    confirmButton: "Permanently delete",
    cancel: "Cancel",
    deleting: "Deleting…",
    successTitle: "Your account has been deleted",
    successBody: "The Zuvo Terminal account is gone. Analytics removal continues in the background.",
    backHome: "Back to Zuvo Terminal",
    signIn: "Sign in to delete your account",
    signedOut:
      "Sign in with the email on the account you want to delete. After you sign in, you will confirm the deletion on this page.",
    emailRequest: "Email a deletion request",
    emailHint: `If you cannot sign in, write to ${contact} from the email address of the account, and we will delete it for you.`,
    errorFallback: `The deletion did not go through. Try again, or write to ${contact}.`,
    loading: "Checking your session…",
    terms: "Terms",
  },
  es: {
    title: "Elimina tu cuenta de Zuvo Terminal",
    intro:
      "Esta página es la vía pública para eliminar una cuenta de Zuvo Terminal y los datos vinculados a ella. Puedes leer qué se elimina antes de iniciar sesión. La eliminación usa la misma acción de cuenta que Ajustes → Eliminar cuenta.",
    deletedTitle: "Se elimina al confirmar",
    deleted: [
      "Perfil, dirección de correo y credenciales de acceso",
      "Conversaciones e historial de chat",
      "Carteras, listas de seguimiento, alertas y preferencias",
      "Archivos que subiste en el chat",
      "Memoria de IA guardada para esta cuenta",
      "Conexión con el bróker en nuestro lado y en el proveedor del bróker",
      "Token de inicio de sesión de Apple, si iniciaste sesión con Apple",
      "Perfil, eventos y grabaciones de sesión de analítica de producto (PostHog)",
      "Grupos de fallos que solo contienen esta cuenta y grabaciones de fallos de escritorio (Sentry). La app web no graba sesiones de Sentry",
    ],
    retainedTitle: "Qué se conserva y durante cuánto tiempo",
    retained: [
      "Estadísticas de producto anonimizadas que ya no están vinculadas a ti",
      "Grupos de fallos de Sentry compartidos con otras personas. Sentry no puede eliminar a una persona dentro de un fallo compartido. Los informes guardan un id de cuenta, no un correo. Los informes de escritorio antiguos que ya incluían un correo se conservan hasta que termina el periodo de retención de Sentry.",
      "Copias de seguridad cifradas de la base de datos, hasta 30 días, y luego caducan",
    ],
    timingTitle: "Plazos",
    timing:
      "La cuenta se elimina en cuanto confirmas. La eliminación de la analítica empieza a la vez y no la retrasa ni la deshace. PostHog elimina el perfil, los eventos y las grabaciones poco después, de forma asíncrona. Si un proveedor no está disponible, reintentamos y completamos igualmente la eliminación de tu cuenta.",
    signedIn: "Sesión iniciada como",
    deleteCta: "Eliminar mi cuenta",
    confirmTitle: "Confirma la eliminación permanente",
    confirmBody:
      "No se puede deshacer. Se eliminarán tu cuenta de Zuvo Terminal y los datos indicados arriba.",
    confirmCheck: "Entiendo que esto elimina mi cuenta de forma permanente",
    confirmButton: "Eliminar permanentemente",
    cancel: "Cancelar",
    deleting: "Eliminando…",
    successTitle: "Tu cuenta se ha eliminado",
    successBody:
      "La cuenta de Zuvo Terminal ya no existe. La eliminación de la analítica continúa en segundo plano.",
    backHome: "Volver a Zuvo Terminal",
    signIn: "Inicia sesión para eliminar tu cuenta",
    signedOut:
      "Inicia sesión con el correo de la cuenta que quieres eliminar. Después confirmarás la eliminación en esta página.",
    emailRequest: "Solicitar la eliminación por correo",
    emailHint: `Si no puedes iniciar sesión, escribe a ${contact} desde el correo de la cuenta y la eliminaremos por ti.`,
    errorFallback: `La eliminación no se completó. Inténtalo de nuevo o escribe a ${contact}.`,
    loading: "Comprobando tu sesión…",
    terms: "Términos",
  },
  de: {
    title: "Lösche dein Zuvo Terminal-Konto",
    intro:
      "Diese Seite ist der öffentliche Weg, ein Zuvo Terminal-Konto und die damit verbundenen Daten zu löschen. Du kannst lesen, was entfernt wird, bevor du dich anmeldest. Die Löschung nutzt dieselbe Kontoaktion wie Einstellungen → Konto löschen.",
    deletedTitle: "Gelöscht, sobald du bestätigst",
    deleted: [
      "Profil, E-Mail-Adresse und Anmeldedaten",
      "Unterhaltungen und Chatverlauf",
      "Portfolios, Watchlists, Alarme und Einstellungen",
      "Dateien, die du im Chat hochgeladen hast",
      "Gespeichertes KI-Gedächtnis dieses Kontos",
      "Brokerage-Verbindung bei uns und beim Broker",
      "Apple-Anmeldetoken, falls du dich mit Apple angemeldet hast",
      "Produktanalyse-Profil, Ereignisse und Sitzungsaufzeichnungen (PostHog)",
      "Absturzgruppen, die nur dieses Konto enthalten, und Absturz-Replays der Desktop-App (Sentry). Die Web-App zeichnet keine Sentry-Replays auf",
    ],
    retainedTitle: "Was bleibt und wie lange",
    retained: [
      "Anonymisierte Produktstatistiken, die nicht mehr mit dir verknüpft sind",
      "Sentry-Absturzgruppen, die mit anderen Personen geteilt sind. Sentry kann keine einzelne Person aus einem geteilten Absturz löschen. Berichte speichern eine Konto-ID, keine E-Mail. Ältere Desktop-Berichte, die bereits eine E-Mail enthielten, bleiben bis zum Ende der Aufbewahrungsfrist von Sentry.",
      "Verschlüsselte Datenbank-Backups, bis zu 30 Tage, danach laufen sie aus",
    ],
    timingTitle: "Zeitlicher Ablauf",
    timing:
      "Das Konto wird entfernt, sobald du bestätigst. Die Löschung der Analysedaten beginnt gleichzeitig und verzögert oder widerruft das nicht. PostHog löscht Profil, Ereignisse und Aufzeichnungen kurz danach asynchron. Ist ein Anbieter nicht erreichbar, versuchen wir es erneut und schließen die Löschung deines Kontos trotzdem ab.",
    signedIn: "Angemeldet als",
    deleteCta: "Mein Konto löschen",
    confirmTitle: "Endgültige Löschung bestätigen",
    confirmBody:
      "Das lässt sich nicht rückgängig machen. Dein Zuvo Terminal-Konto und die oben aufgeführten Daten werden gelöscht.",
    confirmCheck: "Ich verstehe, dass dadurch mein Konto endgültig gelöscht wird",
    confirmButton: "Endgültig löschen",
    cancel: "Abbrechen",
    deleting: "Wird gelöscht…",
    successTitle: "Dein Konto wurde gelöscht",
    successBody:
      "Das Zuvo Terminal-Konto ist entfernt. Die Löschung der Analysedaten läuft im Hintergrund weiter.",
    backHome: "Zurück zu Zuvo Terminal",
    signIn: "Zum Löschen deines Kontos anmelden",
    signedOut:
      "Melde dich mit der E-Mail des Kontos an, das du löschen möchtest. Nach der Anmeldung bestätigst du die Löschung auf dieser Seite.",
    emailRequest: "Löschung per E-Mail anfordern",
    emailHint: `Wenn du dich nicht anmelden kannst, schreib von der E-Mail-Adresse des Kontos an ${contact}, und wir löschen es für dich.`,
    errorFallback: `Die Löschung hat nicht geklappt. Versuche es erneut oder schreib an ${contact}.`,
    loading: "Deine Sitzung wird geprüft…",
    terms: "AGB",
  },
  fr: {
    title: "Supprimer votre compte Zuvo Terminal",
    intro:
      "Cette page est le moyen public de supprimer un compte Zuvo Terminal et les données qui y sont liées. Vous pouvez lire ce qui est supprimé avant de vous connecter. La suppression utilise la même action de compte que Réglages → Supprimer le compte.",
    deletedTitle: "Supprimé dès votre confirmation",
    deleted: [
      "Profil, adresse e-mail et identifiants de connexion",
      "Conversations et historique du chat",
      "Portefeuilles, listes de suivi, alertes et préférences",
      "Fichiers envoyés dans le chat",
      "Mémoire IA enregistrée pour ce compte",
      "Connexion au courtier chez nous et chez le courtier",
      "Jeton de connexion Apple, si vous vous êtes connecté avec Apple",
      "Profil, événements et enregistrements de session d’analyse produit (PostHog)",
      "Groupes de plantages ne contenant que ce compte, et replays de plantage du bureau (Sentry). L’app web n’enregistre pas de replays Sentry",
    ],
    retainedTitle: "Ce qui est conservé, et combien de temps",
    retained: [
      "Statistiques produit anonymisées qui ne sont plus liées à vous",
      "Groupes de plantages Sentry partagés avec d’autres personnes. Sentry ne peut pas supprimer une seule personne d’un plantage partagé. Les rapports stockent un identifiant de compte, pas un e-mail. Les anciens rapports du bureau qui contenaient déjà un e-mail restent jusqu’à la fin de la durée de conservation de Sentry.",
      "Sauvegardes chiffrées de la base de données, jusqu’à 30 jours, puis elles expirent",
    ],
    timingTitle: "Délais",
    timing:
      "Le compte est supprimé dès que vous confirmez. La suppression des données d’analyse commence en même temps et ne la retarde ni ne l’annule. PostHog supprime le profil, les événements et les enregistrements peu après, de façon asynchrone. Si un fournisseur est indisponible, nous réessayons et terminons quand même la suppression de votre compte.",
    signedIn: "Connecté en tant que",
    deleteCta: "Supprimer mon compte",
    confirmTitle: "Confirmer la suppression définitive",
    confirmBody:
      "Action irréversible. Votre compte Zuvo Terminal et les données listées ci-dessus seront supprimés.",
    confirmCheck: "Je comprends que cela supprime définitivement mon compte",
    confirmButton: "Supprimer définitivement",
    cancel: "Annuler",
    deleting: "Suppression…",
    successTitle: "Votre compte a été supprimé",
    successBody:
      "Le compte Zuvo Terminal n’existe plus. La suppression des données d’analyse se poursuit en arrière-plan.",
    backHome: "Retour à Zuvo Terminal",
    signIn: "Connectez-vous pour supprimer votre compte",
    signedOut:
      "Connectez-vous avec l’e-mail du compte à supprimer. Une fois connecté, vous confirmerez la suppression sur cette page.",
    emailRequest: "Demander la suppression par e-mail",
    emailHint: `Si vous ne pouvez pas vous connecter, écrivez à ${contact} depuis l’adresse e-mail du compte et nous le supprimerons pour vous.`,
    errorFallback: `La suppression n’a pas abouti. Réessayez ou écrivez à ${contact}.`,
    loading: "Vérification de votre session…",
    terms: "Conditions",
  },
};

export const DELETION_REQUEST_SUBJECT = "Zuvo Terminal account deletion request";

export function DeleteAccountPage() {
  const locale = useLocaleStore((state) => state.locale);
  const text = DELETE_ACCOUNT_PAGE_TEXT[locale];
  const initialized = useAuthStore((state) => state.isInitialized);
  const signedIn = useAuthStore((state) => state.isAuthenticated);
  const user = useAuthStore((state) => state.user);
  const [confirming, setConfirming] = useState(false);
  const [checked, setChecked] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [done, setDone] = useState(false);

  useEffect(() => {
    document.title = text.title;
  }, [text.title]);

  useEffect(() => {
    void useAuthStore.getState().initialize();
  }, []);

  useEffect(() => {
    if (signedIn) emitAppEvent("close-auth-modal");
  }, [signedIn]);

  const closeConfirmation = () => {
    setConfirming(false);
    setChecked(false);
    setError(null);
  };

  const remove = async () => {
    setDeleting(true);
    setError(null);
    try {
      await useAuthStore.getState().deleteAccount();
      setDone(true);
    } catch (failure) {
      setError(errorMessage(failure, text.errorFallback));
    } finally {
      setDeleting(false);
    }
  };

  const mailto = `mailto:${contact}?subject=${encodeURIComponent(DELETION_REQUEST_SUBJECT)}`;
  const link = "text-[#d4a847] hover:underline";
  const primary =
    "inline-flex w-fit items-center gap-1.5 rounded bg-red-600 px-4 py-2 text-sm font-medium text-white hover:bg-red-500 disabled:opacity-50";

  let action: ReactNode;
  if (done) {
    action = (
      <div data-testid="delete-account-success" className="flex flex-col gap-2">
        <h2 className="text-lg font-semibold text-zinc-100">{text.successTitle}</h2>
        <p>{text.successBody}</p>
        <a href="/" className={link}>
          {text.backHome}
        </a>
      </div>
    );
  } else if (!initialized) {
    action = <p>{text.loading}</p>;
  } else if (!signedIn) {
    action = (
      <div className="flex flex-col gap-3">
        <p>{text.signedOut}</p>
        <button
          type="button"
          onClick={() => emitAppEvent("open-auth-modal", { mode: "login" })}
          className="w-fit rounded bg-[#d4a847] px-4 py-2 text-sm font-medium text-black"
        >
          {text.signIn}
        </button>
        <p className="text-xs text-zinc-500">{text.emailHint}</p>
        <a href={mailto} className={link}>
          {text.emailRequest}
        </a>
      </div>
    );
  } else {
    action = (
      <div className="flex flex-col gap-3">
        <p>
          {text.signedIn} <strong className="text-zinc-100">{user?.email || user?.id}</strong>
        </p>
        {!confirming ? (
          <button type="button" onClick={() => setConfirming(true)} className={primary}>
            {text.deleteCta}
          </button>
        ) : (
          <div
            data-testid="delete-account-confirm"
            className="flex flex-col gap-3 rounded-lg border border-red-900 p-4"
          >
            <h2 className="font-semibold text-zinc-100">{text.confirmTitle}</h2>
            <p>{text.confirmBody}</p>
            <label className="flex items-center gap-2">
              <input
                type="checkbox"
                checked={checked}
                onChange={(event) => setChecked(event.target.checked)}
              />
              {text.confirmCheck}
            </label>
            {error && (
              <p role="alert" className="text-xs text-red-400">
                {error}
              </p>
            )}
            <div className="flex gap-2">
              <button
                type="button"
                disabled={deleting}
                onClick={closeConfirmation}
                className="rounded border border-zinc-700 px-4 py-2 text-sm text-zinc-200 hover:bg-zinc-800 disabled:opacity-50"
              >
                {text.cancel}
              </button>
              <button
                type="button"
                disabled={!checked || deleting}
                onClick={() => void remove()}
                className={primary}
              >
                {deleting && <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden="true" />}
                {deleting ? text.deleting : text.confirmButton}
              </button>
            </div>
          </div>
        )}
      </div>
    );
  }

  return (
    <div
      data-testid="delete-account-page"
      className="min-h-screen overflow-y-auto bg-[#09090b] px-4 text-sm text-zinc-300"
    >
      <div className="mx-auto flex w-full max-w-[720px] flex-col gap-6 py-8">
        <header className="flex items-center justify-between">
          <BrandLogo />
          <div className="flex gap-1">
            {UI_LOCALES.map((code) => (
              <button
                key={code}
                type="button"
                aria-pressed={locale === code}
                onClick={() => setLocaleOverride(code)}
                className={`rounded px-2 py-0.5 text-xs ${locale === code ? "bg-zinc-800 text-zinc-100" : "text-zinc-500"}`}
              >
                {code}
              </button>
            ))}
          </div>
        </header>
        <h1 className="text-2xl font-semibold text-zinc-100">{text.title}</h1>
        <p>{text.intro}</p>
        <section className="flex flex-col gap-2">
          <h2 className="font-semibold text-zinc-100">{text.deletedTitle}</h2>
          <ul className="list-disc pl-5">
            {text.deleted.map((line) => (
              <li key={line}>{line}</li>
            ))}
          </ul>
        </section>
        <section className="flex flex-col gap-2">
          <h2 className="font-semibold text-zinc-100">{text.retainedTitle}</h2>
          <ul className="list-disc pl-5">
            {text.retained.map((line) => (
              <li key={line}>{line}</li>
            ))}
          </ul>
        </section>
        <section className="flex flex-col gap-2">
          <h2 className="font-semibold text-zinc-100">{text.timingTitle}</h2>
          <p>{text.timing}</p>
        </section>
        <section className="rounded-lg border border-zinc-800 bg-zinc-950 p-4">{action}</section>
        <footer className="flex gap-4 text-xs">
          <a href="/" className={link}>
            {text.backHome}
          </a>
          <a href={TERMS_URL} className={link}>
            {text.terms}
          </a>
        </footer>
      </div>
    </div>
  );
}
