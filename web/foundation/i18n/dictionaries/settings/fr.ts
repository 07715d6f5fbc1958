import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  g8: {
    aiLanguage: "Langue des réponses de l’IA",
    aiLanguageAuto: "Auto (selon l’interface)",
    aiLanguageHeading: "Langue des réponses de l’IA",
    aiLanguageHelp: "La langue dans laquelle l’assistant répond. « Auto » suit la langue de l’interface.",
    rightClick: "Clic droit",
  },
  settings: {
    app: {
      title: "Application",
      upToDate: " — À jour",
      updateTo: "Mettre à jour vers v{version}",
      check: "Rechercher des mises à jour",
      checking: "Recherche...",
    },
    account: { title: "Compte" },
    analytics: {
      heading: "Statistiques",
      text: "Nous aide à améliorer l’application. Aucune donnée de portefeuille ni position n’est jamais collectée.",
      group: "Statistiques d’utilisation",
      on: "Activées",
      off: "Désactivées",
    },
    shortcuts: {
      heading: "Raccourcis clavier",
      externalKeyboard:
        "Les raccourcis clavier nécessitent un clavier externe (Magic Keyboard, Smart Keyboard ou Bluetooth).",
      group: { navigation: "Navigation", tabs: "Onglets", watchlist: "Liste de suivi", aiChat: "Chat IA" },
      key: { click: "Clic" },
      action: {
        palette: "Ouvrir la palette de commandes",
        searchAssets: "Rechercher des actifs",
        dashboard: "Ouvrir le tableau de bord",
        portfolio: "Ouvrir le portefeuille",
        explorer: "Afficher/masquer l’explorateur",
        chatSidebar: "Afficher/masquer le chat IA",
        chatComposer: "Aller à la saisie du chat IA",
        newChatTab: "Nouvel onglet de chat IA + focus",
        closeTab: "Fermer l’onglet actif",
        nextTab: "Onglet suivant",
        previousTab: "Onglet précédent",
        goToTab: "Aller à l’onglet N",
        toggleSelect: "Sélectionner/désélectionner l’élément",
        rangeSelect: "Sélectionner une plage",
        selectAll: "Sélectionner tous les éléments",
        removeSelected: "Retirer la sélection",
        clearSelection: "Effacer la sélection",
        contextMenu: "Menu contextuel",
        send: "Envoyer le message",
        newLine: "Nouvelle ligne",
        pickSuggestion: "Choisir une suggestion",
        stop: "Arrêter la réponse de l’IA",
      },
    },
    contact: { heading: "Contact", getInTouch: "Nous contacter" },
    logout: {
      button: "Se déconnecter",
      title: "Se déconnecter",
      message:
        "Voulez-vous vraiment vous déconnecter ? Vous devrez vous reconnecter pour accéder à votre compte.",
      cancel: "Annuler",
      confirm: "Se déconnecter",
    },
  },
};
