import type { DictionaryShape, WithoutPath } from "../../types";
import type { en } from "./en";

// The welcome tagline shows in English in this language.
export const fr: WithoutPath<DictionaryShape<typeof en>, "chat.welcome.tagline"> = {
  chat: {
    stream: {
      broken: "La connexion a été perdue avant la fin de la réponse.",
    },
    deepResearch: {
      tooLong:
        "Les requêtes Deep Research sont limitées à 2 000 caractères. Raccourcissez votre question et réessayez.",
      rejected:
        "Deep Research n'a pas pu accepter cette question. Reformulez-la (entre 5 et 2 000 caractères) et réessayez.",
    },
    followUps: {
      alert: "Créer une alerte de prix pour {symbol}",
      watchlist: "Ajouter {symbol} à ma liste de suivi",
      peers: "Comparer {symbol} à ses concurrents les plus proches",
    },
    ui: {
      progress: {
        stalled: {
          title: "Cela prend plus de temps que d'habitude",
          note: "Les requêtes complexes peuvent prendre une minute. Votre réponse est en cours de génération.",
        },
        stuck: {
          title: "La connexion est peut-être lente",
          note: "L'IA traite toujours votre demande. Si elle ne répond pas, votre conversation est enregistrée — vous pourrez revenir plus tard.",
        },
        stop: "Arrêter la génération",
      },
    },
    welcome: {},
  },
};
