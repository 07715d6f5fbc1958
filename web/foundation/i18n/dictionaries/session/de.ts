import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  auth: {
    login: {
      title: "Bei Zuvo Terminal anmelden",
      emailOption: "Mit E-Mail anmelden",
      hideEmail: "E-Mail-Anmeldung ausblenden",
      emailLabel: "E-Mail",
      passwordLabel: "Passwort",
      showPassword: "Passwort anzeigen",
      hidePassword: "Passwort verbergen",
      forgot: "Passwort vergessen?",
      submit: "Anmelden",
      errEmailInvalid: "Gib eine gültige E-Mail-Adresse ein",
      errPasswordRequired: "Passwort ist erforderlich",
      noAccount: "Noch kein Konto?",
      createOne: "Jetzt erstellen",
      google: "Mit Google anmelden",
      apple: "Mit Apple anmelden",
    },
    social: {
      completing: "Anmeldung wird abgeschlossen…",
      connecting: "Verbinden…",
      googleFailed: "Google-Anmeldung fehlgeschlagen",
      appleFailed: "Apple-Anmeldung fehlgeschlagen",
      googleNotCompleted: "Die Google-Anmeldung wurde nicht abgeschlossen. Versuche es erneut.",
      appleNotCompleted: "Die Apple-Anmeldung wurde nicht abgeschlossen. Versuche es erneut.",
      timedOut: "Zeitüberschreitung bei der {provider}-Anmeldung. Versuche es erneut.",
      orDivider: "oder",
      desktopBadge: "Desktop-App",
      close: "Schließen",
    },
    register: {
      google: "Konto mit Google erstellen",
      apple: "Konto mit Apple erstellen",
      title: "Erstelle dein Konto",
      emailOption: "Mit E-Mail registrieren",
      nameLabel: "Name (optional)",
      passwordHint: "Mindestens 8 Zeichen",
      confirmLabel: "Passwort bestätigen",
      errEmailInvalid: "Gib eine gültige E-Mail-Adresse ein",
      errPasswordShort: "Das Passwort muss mindestens 8 Zeichen haben",
      errPasswordsMismatch: "Die Passwörter stimmen nicht überein",
      submit: "Konto erstellen",
      haveAccount: "Du hast schon ein Konto?",
      signIn: "Anmelden",
    },
    forgot: {
      title: "Passwort zurücksetzen",
      subtitle: "Gib deine E-Mail-Adresse ein, und wir senden dir einen Link zum Zurücksetzen.",
      submit: "Link senden",
      sent: "Sieh in deinem Postfach nach dem Link zum Zurücksetzen.",
      back: "Zurück zur Anmeldung",
      remember: "Passwort wieder eingefallen?",
      signIn: "Anmelden",
    },
  },
  welcome: {
    terms: "Nutzungsbedingungen",
    privacy: "Datenschutzerklärung",
  },
  addEmail: {
    prompt: "Füge eine E-Mail-Adresse hinzu, damit du dein Konto wiederherstellen kannst.",
    placeholder: "du@beispiel.de",
    save: "Speichern",
    later: "Später",
    saved: "Sieh in deinem Postfach nach, um deine E-Mail zu bestätigen.",
    taken:
      "Zu dieser E-Mail gibt es schon ein Konto. Melde dich damit an und verknüpfe Apple in den Einstellungen.",
    error: "Deine E-Mail konnte nicht gespeichert werden. Bitte versuche es erneut.",
    dismiss: "Schließen",
  },
  sessionKeeping: {
    keyringSilent:
      "Der Schlüsselbund hat noch nicht geantwortet: Deine Sitzung wird bis dahin nur im Arbeitsspeicher gehalten.",
    noKeyring:
      "Kein Schlüsselbund kann deine Sitzung schützen: Sie wird nur im Arbeitsspeicher gehalten, nach einem Neustart meldest du dich erneut an.",
    keyringRefused:
      "Der Schlüsselbund hat den Schutz deiner Sitzung abgelehnt: Sie wird nur im Arbeitsspeicher gehalten, nach einem Neustart meldest du dich erneut an.",
    noDataFolder:
      "In den Datenordner des Programms kann nicht geschrieben werden: Deine Sitzung wird nur im Arbeitsspeicher gehalten, nach einem Neustart meldest du dich erneut an.",
  },
};
