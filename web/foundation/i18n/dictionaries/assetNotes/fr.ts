import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  asset: {
    notes: {
      heading: "Notes",
      placeholder: "Notez votre raisonnement, vos analyses ou vos questions… (Markdown accepté)",
      pin: "Épingler",
      pinned: "Épinglée",
      unpin: "Désépingler",
      togglePin: "Épingler ou désépingler",
      charsLeft: "{n} caractères restants",
      save: "Enregistrer la note",
      saving: "Enregistrement…",
      help: "Markdown accepté. Les notes épinglées restent en haut.",
      loading: "Chargement des notes…",
      loadError: "Impossible de charger les notes.",
      retry: "Réessayer",
      empty: "Aucune note pour ce symbole.",
      emptyHint: "Consignez votre raisonnement, les niveaux à surveiller ou vos notes de résultats.",
      edit: "Modifier",
      delete: "Supprimer",
      cancel: "Annuler",
      confirmDelete: "Supprimer cette note ?",
      saveFailed: "La note n’a pas été enregistrée : {message}",
      updateFailed: "La note n’a pas été modifiée : {message}",
      deleteFailed: "La note n’a pas été supprimée : {message}",
    },
    research: {
      selection: {
        question: "Ma question enregistrée",
        thesis: "Ma thèse enregistrée v{n} (enregistrée le {date})",
        invalidation: "Condition d’invalidation",
      },
    },
  },
};
