import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  settings: {
    osNotifications: {
      status: { granted: "Activées", denied: "Bloquées", unsupported: "Indisponibles", off: "Désactivées" },
      detail: {
        granted: "Les alertes de prix peuvent apparaître sous forme de notifications macOS.",
        denied:
          "macOS bloque les notifications de Zuvo Terminal. Ouvrez Réglages Système › Notifications › Zuvo Terminal et autorisez les alertes. Cette app ne vous le redemandera pas tant que vous n’aurez pas modifié ce réglage.",
        unsupported: "Cet environnement ne prend pas en charge les notifications du système.",
        off: "Activez les notifications pour recevoir une bannière système lorsqu’une alerte de prix se déclenche. L’autorisation n’est demandée que lorsque vous cliquez sur le bouton.",
      },
    },
  },
};
