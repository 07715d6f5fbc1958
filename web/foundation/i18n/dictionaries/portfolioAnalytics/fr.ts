import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  portfolio: {
    charts: {
      noHistory: "Pas encore d’historique de performance",
      all: "Tout",
      vsBenchmark: "vs {benchmark} (base 100)",
      benchmark: "Indice de référence",
      outperformance: "{pct} de surperformance",
      underperformance: "{pct} de sous-performance",
      portfolio: "Portefeuille",
      correlation: "Matrice de corrélation",
      sectors: "Répartition sectorielle",
    },
    stats: {
      holdings: "Positions",
      costBasis: "Prix de revient",
      largest: "Plus grande",
      assetTypes: "Types d’actifs",
      winLoss: "G / P",
      manualBeta: "Bêta manuel",
      manualBetaRefreshing: "Bêta manuel (actualisation)",
      manualBetaPrevious: "Bêta manuel (précédent)",
      unavailable: "Indisponible",
    },
    risk: {
      manualOnly:
        "L’analyse ci-dessous ne couvre que le portefeuille manuel. Les positions des courtiers connectés sont exclues des estimations de risque, de référence, de corrélation et de secteurs.",
      loading: "Chargement des estimations de risque",
      refreshing: "Actualisation des estimations. Calcul précédent affiché.",
      refreshFailed: "L’actualisation a échoué. Voici les résultats du calcul précédent.",
      details: "Détails du calcul",
      coverage:
        "{included} positions manuelles sur {total} ont un cours actuel. Il s’agit d’un nombre de positions, pas d’une couverture du patrimoine ni de l’historique.",
      excluded: " Exclues : {symbols}.",
      context:
        "Référence {symbol}. Fenêtre de requête de {days} jours calendaires. Échantillon de {returns} rendements, {aligned} rendements de référence alignés.",
      range: " Du {first} au {last}.",
      assumptions:
        "Taux sans risque fixe de {rate}% par an. L’annualisation utilise {periods} périodes. Ce sont des hypothèses de modèle.",
      minimum:
        "Le minimum technique de 3 rendements n’établit pas de fiabilité statistique. Les estimations utilisent les quantités actuelles ; les dates manquantes reprennent le dernier cours ou le cours actuel. La couverture de corrélation de chaque paire n’est pas indiquée.",
      fxCurrent:
        "Les taux de change actuels sont appliqués aux cours historiques. Les rendements de change historiques sont exclus.",
      calculated: "Calculé le {time} UTC. Heure du calcul, pas de l’observation du marché.",
      noContext: "Le contexte du calcul et la disponibilité des indicateurs n’ont pas été indiqués.",
      notReported: "non indiqué",
      metric: {
        sharpeRatio: "Sharpe",
        sortinoRatio: "Sortino",
        maxDrawdown: "Baisse maximale",
        annualizedVolatility: "Volatilité annualisée",
        beta: "Bêta ({benchmark})",
        alpha: "Alpha",
        treynorRatio: "Treynor",
        informationRatio: "Ratio d’information",
        rSquared: "R²",
      },
      availability: {
        empty_portfolio: "Aucune position manuelle",
        no_priced_holdings: "Cours actuels indisponibles",
        insufficient_history: "Historique insuffisant",
        benchmark_unavailable: "Référence indisponible",
        zero_variance: "Aucune variation dans les données de référence",
        zero_denominator: "Ratio incalculable",
        unknown: "Disponibilité non indiquée",
      },
      holdingRisk: {
        title: "Risque par position",
        symbol: "Symbole",
        weight: "Poids",
        volatility: "Volatilité",
        beta: "Bêta",
        sharpe: "Sharpe",
        maxDrawdown: "Baisse max.",
      },
    },
  },
};
