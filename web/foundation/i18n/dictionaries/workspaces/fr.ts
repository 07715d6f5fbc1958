import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  g8: {
    workspace: "Espace de travail",
    workspaceNamed: "Espace de travail : {name}",
    pickWorkspace: "Choisir un espace de travail",
    workspaces: "Espaces de travail",
    noWorkspaces: "Aucun espace de travail pour l’instant",
    newWorkspace: "Nouvel espace de travail",
    saveWorkspace: "Enregistrer l’état actuel dans « {name} »",
    manageWorkspaces: "Gérer les espaces de travail",
    detach: "Détacher (utiliser la disposition classique)",
    macroDesk: "Desk macro",
    icon: {
      Globe: "Macro / global",
      Bitcoin: "Crypto",
      Flag: "Desk régional",
      ChartBar: "Marchés",
      TrendingUp: "Trades / momentum",
      Briefcase: "Portefeuille",
      Landmark: "Banque / obligations",
      Building2: "Actions",
      Fuel: "Énergie / matières premières",
      Zap: "Day trading",
      Layers: "Générique",
    },
    snapshot: "Capturer le tableau de bord, la liste de suivi et les onglets actuels",
    activate: "Activer immédiatement",
    cancel: "Annuler",
    create: "Créer",
    rename: "Renommer",
    saveName: "Enregistrer",
    delete: "Supprimer",
    confirmDelete: "Confirmer la suppression",
    noWorkspacesHelp: "Aucun espace de travail pour l’instant. Créez-en un depuis le sélecteur.",
  },
  workspaces: {
    capExceeded: "Impossible d’enregistrer l’espace de travail : l’instantané dépasse la limite de {size}.",
  },
  templatePicker: {
    title: "Modèles de disposition",
    subtitle: "Choisissez l’un des desks prédéfinis disponibles.",
    note: "D’autres dispositions et des modèles partagés par la communauté arriveront plus tard.",
    cancel: "Annuler",
    widgets: "{count} widgets",
    confirmTitle: "Appliquer {name} ?",
    confirmBody:
      "Votre disposition actuelle sera remplacée. Vous pourrez la reconstruire à la main ou appliquer un autre modèle plus tard.",
    back: "Retour",
    saveAsNew: "Enregistrer comme nouvel espace de travail",
    apply: "Appliquer",
    applied: "{name} appliqué",
  },
  settings: {
    templates: {
      heading: "Modèles de disposition",
      browse: "Parcourir les modèles de disposition",
      line: "Macro · Crypto · IBEX · Résultats — appliquez un desk prédéfini en un clic.",
    },
  },
};
