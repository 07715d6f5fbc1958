import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  backup: {
    heading: "Sauvegarde et restauration",
    intro:
      "Exportez vos espaces de travail, widgets épinglés, liste de suivi, filtres d’actualités et disposition dans un fichier JSON. Importez-le sur un nouvel appareil ou après une réinstallation. Aucune donnée ne quitte votre machine : il n’y a pas de synchronisation cloud.",
    advanced: "Avancé",
    export: {
      title: "Exporter la configuration",
      text: "Enregistre un fichier JSON à conserver pour contrôle ou à restaurer plus tard.",
      privateLead: "À traiter comme privé.",
      privateText:
        "Le fichier peut contenir des résultats d’outils IA épinglés, des noms d’espaces de travail, des notes d’alertes et votre liste de suivi : gardez-le hors ligne ou dans un stockage de confiance.",
      includeMemory: "Inclure les faits de la mémoire IA",
      sensitive: "(sensible)",
      button: "Exporter dans un fichier",
      busy: "Export…",
      doneOne: "{count} élément exporté",
      doneOther: "{count} éléments exportés",
      doneMemory: "(dont {count} faits de mémoire)",
      failed: "Échec de l’export : {message}",
    },
    import: {
      title: "Importer la configuration",
      text: "Restaurez une sauvegarde précédente. Vous verrez un aperçu avant toute application.",
      choose: "Choisir un fichier…",
      fileLabel: "Fichier de sauvegarde",
      unsupportedVersion:
        "Cette sauvegarde a été créée par une version plus récente ou plus ancienne de Zuvo Terminal.",
      invalidJson: "Le fichier n’est pas un JSON valide.",
      missingRequired: "Des champs obligatoires manquent dans le fichier.",
      unreadable: "Impossible de lire le fichier",
    },
    preview: {
      title: "Importer la sauvegarde",
      created: "Sauvegarde créée le {time}",
      fromVersion: "depuis la version v{version}",
      memoryWarning: "La sauvegarde contient des faits de la mémoire IA.",
      memoryWarningText:
        "L’import les réinjectera dans votre mémoire IA. Les doublons sont ignorés automatiquement.",
      mode: "Mode d’application",
      merge: "Fusionner",
      mergeHint: "Ajouter à l’existant",
      replace: "Remplacer",
      replaceHint: "Écraser l’existant",
      sections: "Sections",
      requiresConfirm: "confirmation requise ci-dessous",
      confirmMemory:
        "Oui, réinjecter mes faits de mémoire. Le mode remplacer efface aussi les faits existants avant l’injection.",
      replaceWarnBefore: "Le mode remplacer va",
      discard: "supprimer",
      replaceWarnAfter:
        "vos espaces de travail, épingles, liste de suivi et onglets actuels pour les sections choisies ci-dessus.",
      cancel: "Annuler",
      apply: "Appliquer",
      applyFailed: "Impossible d’appliquer la sauvegarde",
    },
    section: {
      workspaces: "espaces de travail",
      dashboardPins: "widgets épinglés",
      dashboardLayout: "Disposition du tableau de bord",
      newsFilters: "Filtres d’actualités",
      watchlistSymbols: "symboles de la liste",
      sidebarWidths: "Largeurs des barres latérales",
      sidebarStates: "Barres latérales ouvertes/fermées",
      openTabs: "onglets ouverts",
      memoryFacts: "faits de la mémoire IA (sensible)",
    },
    result: {
      importedOne: "{count} élément importé",
      importedOther: "{count} éléments importés",
      rolledBack: "Application annulée",
      noChanges: "Aucune modification n’a été appliquée.",
      tooLarge:
        "La sauvegarde est trop volumineuse : retirez d’abord des widgets épinglés ou des onglets ouverts, puis réexportez.",
      setterFailed: "Une étape a échoué pendant l’import ; votre état précédent a été restauré.",
      skipped: "ignoré",
      noHook: "non pris en charge par le service",
      serverError: "erreur serveur",
      duplicates: "{count} doublons",
      malformed: "{count} mal formés",
      reload:
        "Rechargez l’application pour voir tous les changements (les onglets ouverts et la disposition ne changent qu’après rechargement).",
      done: "Terminé",
    },
  },
};
