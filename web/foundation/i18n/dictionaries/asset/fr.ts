import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  asset: {
    panel: {
      state: {
        noLiveData: "Aucune donnée de marché en direct pour {symbol}.",
        loadFailed: "Échec du chargement des données",
        retry: "Réessayer",
      },
      chart: {
        unavailable: "Graphique indisponible pour ce marché",
        zuvo: "Graphique Zuvo",
        zuvoFallback: "Graphique Zuvo (graphique en direct indisponible)",
        engineTooltip: "Tracé par le moteur graphique de Zuvo à partir des barres journalières",
        openTradingView: "Ouvrir dans TradingView",
        openTradingViewTitle: "Ouvrir le graphique interactif complet dans TradingView",
      },
    },
    type: { STOCK: "Action", CRYPTO: "Crypto", FOREX: "Devise", COMMODITY: "Matière première" },
    header: {
      loading: "Chargement…",
      volume: "Vol {value}",
      session: { open: "Ouvert", closed: "Fermé", "extended-hours": "Étendu" },
      watchlist: {
        add: "Ajouter à la liste de suivi",
        folders: "Enregistrer dans un dossier",
        noFolders: "Aucun dossier pour l’instant",
        newFolder: "Nouveau dossier",
        folderName: "Nom du dossier",
        remove: "Retirer de la liste de suivi",
      },
    },
    provenance: {
      loading: "Chargement des données de cotation…",
      unavailable: "Cotation indisponible. Réessayez depuis le panneau de l’actif.",
      currency: "Devise",
      notReported: "Non communiqué",
      unit: "Unité",
      barDate: "Date de la barre",
      futureTimestamp: "Horodatage futur",
      timeNotReported: "Heure du prix non communiquée",
      staleCache: "Cache dégradé, signalé par l’API",
      refreshing: "Actualisation…",
      feed: "Flux",
      latency: "Latence",
      delay: {
        realTime: "Temps réel, communiqué par le fournisseur",
        delayed: "Différé, communiqué par le fournisseur",
        endOfDay: "Fin de journée, communiqué par le fournisseur",
        unknown: "Latence non communiquée",
      },
      basis: "Base du prix",
      kind: {
        lastTrade: "Dernière transaction communiquée",
        barClose:
          "Clôture d’une barre historique. La date identifie la barre, pas l’heure d’une transaction.",
        providerPrice: "Prix du fournisseur. Le type de transaction n’est pas précisé.",
        midpoint: "Milieu achat/vente communiqué par l’API",
        unknown: "Type de prix non communiqué par l’API",
      },
      change: "Variation",
      changeReference: "Référence de la variation",
      rolling24h: "Référence glissante sur 24 heures",
      sessionOpen: "Ouverture de la séance",
      timestampNote:
        "Communiqué par l’API. L’heure de téléchargement n’est pas l’heure du marché. L’état du marché décrit la séance en cours.",
      noComparable: "Référence comparable indisponible",
    },
    strip: { marketCap: "Cap. bours.", btcDominance: "Dom. BTC", fearGreed: "Peur et avidité" },
  },
  dashboard: {
    sentiment: {
      extremeFear: "Peur extrême",
      fear: "Peur",
      neutral: "Neutre",
      greed: "Avidité",
      extremeGreed: "Avidité extrême",
    },
  },
};
