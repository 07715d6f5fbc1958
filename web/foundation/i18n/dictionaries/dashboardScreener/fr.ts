import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  dashboard: {
    screener: {
      form: "Requête du filtre",
      exchange: "Bourse",
      rowLimit: "Limite de lignes",
      capAbove: "Capitalisation supérieure à",
      sort: "Tri",
      direction: "Sens",
      asc: "Croissant",
      desc: "Décroissant",
      columns: "Colonnes visibles",
      run: "Lancer le filtre",
      runAgain: "Relancer",
      invalidDraft:
        "Choisissez une limite de 1 à 50, une capitalisation facultative positive et au moins une colonne.",
      applied: "Requête appliquée",
      loading: "Chargement…",
      rowReturned: "ligne renvoyée",
      rowsReturned: "lignes renvoyées",
      received: "Reçu dans ce navigateur",
      receiptNotMarket: "heure de réception, pas heure de marché",
      unavailable: "Filtre indisponible.",
      noRows: "Aucune ligne renvoyée. La requête est peut-être vide ou indisponible.",
      through: "jusqu'au",
      noEndDate: "date de fin non fournie",
      noCurrency: "Symbole monétaire non fourni",
      col: {
        symbol: "Symbole",
        marketCap: "Capit.",
        refund1d: "1J %",
        refund5d: "5J %",
        dividendYield: "Div. %",
      },
      note: {
        title: "Échantillon limité",
        capDate: "Date de capitalisation non vérifiée",
        coverage: "La couverture est un échantillon limité des valeurs de la bourse, pas tout le marché.",
        currency: "Les capitalisations sont dans la devise de chaque valeur ; aucune conversion n'est faite.",
        receipt:
          "L'heure affichée est celle de la réception dans ce navigateur, pas l'heure de marché des données.",
        current: "Les valeurs peuvent être retardées ; vérifiez les données actuelles avant d'agir.",
      },
      query: {
        export: "Exporter la requête",
        import: "Importer une requête",
        exported: "Requête appliquée exportée.",
        exportFailed: "La requête appliquée n'a pas pu être exportée.",
        invalidFile:
          "Fichier de requête non valide. Utilisez un fichier JSON de requête pris en charge de 64 Kio au plus.",
        unreadable: "Le fichier de requête n'a pas pu être lu.",
        imported: "Requête importée comme brouillon. Les résultats actuels sont inchangés.",
      },
      sample: {
        export: "Exporter l'échantillon",
        exported: "Lignes visibles appliquées exportées.",
        exportFailed:
          "L'échantillon n'a pas pu être exporté. Relancez le filtre ; les données non valides ou trop volumineuses ne peuvent pas être exportées.",
      },
      saved: {
        title: "Recettes enregistrées",
        name: "Nom de la recette",
        save: "Enregistrer la recette",
        delete: "Supprimer",
        scope: "Les recettes sont enregistrées pour cet utilisateur dans ce navigateur uniquement.",
        guestHint: "Connectez-vous pour enregistrer des recettes dans ce navigateur.",
        bounds: "Utilisez un nom de 1 à 60 caractères et au plus 20 recettes.",
        storage: "Les recettes n'ont pas pu être lues ni enregistrées dans ce navigateur.",
        corrupt: "Les recettes enregistrées ne sont pas valides. Effacez-les pour enregistrer à nouveau.",
        clear: "Effacer les recettes non valides",
      },
    },
  },
};
