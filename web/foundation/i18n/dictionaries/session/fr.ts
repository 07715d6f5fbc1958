import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  auth: {
    login: {
      title: "Connectez-vous à Zuvo Terminal",
      emailOption: "Se connecter par e-mail",
      hideEmail: "Masquer la connexion par e-mail",
      emailLabel: "E-mail",
      passwordLabel: "Mot de passe",
      showPassword: "Afficher le mot de passe",
      hidePassword: "Masquer le mot de passe",
      forgot: "Mot de passe oublié ?",
      submit: "Se connecter",
      errEmailInvalid: "Saisissez une adresse e-mail valide",
      errPasswordRequired: "Le mot de passe est obligatoire",
      noAccount: "Pas encore de compte ?",
      createOne: "Créez-en un",
      google: "Se connecter avec Google",
      apple: "Se connecter avec Apple",
    },
    social: {
      completing: "Finalisation de la connexion…",
      connecting: "Connexion…",
      googleFailed: "Échec de la connexion Google",
      appleFailed: "Échec de la connexion Apple",
      googleNotCompleted: "La connexion Google n'a pas abouti. Réessayez.",
      appleNotCompleted: "La connexion Apple n'a pas abouti. Réessayez.",
      timedOut: "La connexion {provider} a expiré. Réessayez.",
      orDivider: "ou",
      desktopBadge: "App de bureau",
      close: "Fermer",
    },
    register: {
      google: "Créer un compte avec Google",
      apple: "Créer un compte avec Apple",
      title: "Créez votre compte",
      emailOption: "S'inscrire par e-mail",
      nameLabel: "Nom (facultatif)",
      passwordHint: "Au moins 8 caractères",
      confirmLabel: "Confirmer le mot de passe",
      errEmailInvalid: "Saisissez une adresse e-mail valide",
      errPasswordShort: "Le mot de passe doit contenir au moins 8 caractères",
      errPasswordsMismatch: "Les mots de passe ne correspondent pas",
      submit: "Créer un compte",
      haveAccount: "Vous avez déjà un compte ?",
      signIn: "Se connecter",
    },
    forgot: {
      title: "Réinitialisez votre mot de passe",
      subtitle: "Saisissez votre e-mail et nous vous enverrons un lien de réinitialisation.",
      submit: "Envoyer le lien",
      sent: "Consultez votre e-mail pour trouver le lien de réinitialisation.",
      back: "Retour à la connexion",
      remember: "Vous vous souvenez de votre mot de passe ?",
      signIn: "Se connecter",
    },
  },
  welcome: {
    terms: "Conditions d'utilisation",
    privacy: "Politique de confidentialité",
  },
  addEmail: {
    prompt: "Ajoutez une adresse e-mail pour pouvoir récupérer votre compte.",
    placeholder: "vous@exemple.fr",
    save: "Enregistrer",
    later: "Plus tard",
    saved: "Consultez votre boîte de réception pour confirmer votre e-mail.",
    taken: "Cet e-mail a déjà un compte. Connectez-vous avec, puis associez Apple dans les Réglages.",
    error: "Impossible d'enregistrer votre e-mail. Veuillez réessayer.",
    dismiss: "Fermer",
  },
  sessionKeeping: {
    keyringSilent:
      "Le trousseau n'a pas encore répondu : votre session est gardée en mémoire seulement jusqu'à sa réponse.",
    noKeyring:
      "Aucun trousseau ne peut protéger votre session : elle est gardée en mémoire seulement, et vous vous reconnecterez après un redémarrage.",
    keyringRefused:
      "Le trousseau a refusé de protéger votre session : elle est gardée en mémoire seulement, et vous vous reconnecterez après un redémarrage.",
    noDataFolder:
      "Le dossier de données du programme n'est pas accessible en écriture : votre session est gardée en mémoire seulement, et vous vous reconnecterez après un redémarrage.",
  },
};
