import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  asset: {
    ai: {
      chip: "Zuvo AI",
      menuTitle: "Zuvo AI - {symbol}",
      select: "Choisissez un type d’analyse",
      title: "Analyse Zuvo AI",
      recommended: "Recommandé",
      more: "Autres analyses",
      run: "Lancer {label} sur {symbol}",
      option: {
        overview: { label: "Vue d’ensemble", description: "Analyse complète de toutes les dimensions clés" },
        technical: {
          label: "Analyse technique",
          description: "Structure de tendance, RSI, MACD, supports/résistances, moyennes mobiles",
        },
        "market-structure": {
          label: "Structure de marché",
          description: "Niveaux de swing, cassures de tendance, Fair Value Gaps, niveaux clés",
        },
        fundamentals: {
          label: "Analyse fondamentale",
          description: "Chiffre d’affaires, marges, flux de trésorerie, qualité du bilan",
        },
        valuation: {
          label: "Analyse de valorisation",
          description: "PER, EV/EBITDA, DCF, comparaison avec les pairs, juste valeur",
        },
        "trading-setup": {
          label: "Plan de trading",
          description: "Zones d’entrée/sortie, stop-loss, ratio R:R",
        },
        risk: {
          label: "Évaluation du risque",
          description: "Scénarios baissiers, VaR, baisse maximale, catalyseurs",
        },
        earnings: {
          label: "Analyse des résultats",
          description: "BPA au-dessus/en dessous, prévisions, révisions des estimations",
        },
        "analyst-consensus": {
          label: "Consensus des analystes",
          description: "Répartition achat/vente, objectifs de cours, changements de recommandation",
        },
        "market-context": {
          label: "Contexte de marché",
          description: "Rotation sectorielle, régime macro, force relative",
        },
        performance: {
          label: "Revue de performance",
          description: "Rendements multi-horizons, baisse, Sharpe, comparaison à l’indice",
        },
        "crypto-market": {
          label: "Dynamique de marché",
          description: "Offre on-chain, dominance, flux des plateformes, activité des baleines",
        },
        "order-flow": {
          label: "Analyse du flux d’ordres",
          description: "Profondeur, zones de liquidité, déséquilibre achat/vente, signaux de spoofing",
        },
        "forex-macro": {
          label: "Analyse macro",
          description: "Écarts de taux, politique des banques centrales, carry trade",
        },
        "supply-demand": {
          label: "Offre et demande",
          description: "Stocks, production, saisonnalité, courbe à terme",
        },
      },
      primary: {
        overview: "Analyser la vue d’ensemble",
        technical: "Analyser la technique",
        "market-structure": "Analyser la structure",
        fundamentals: "Analyser les fondamentaux",
        valuation: "Analyser la valorisation",
        "trading-setup": "Analyser le plan de trading",
        risk: "Analyser le risque",
        earnings: "Analyser les résultats",
        "analyst-consensus": "Analyser le consensus",
        "market-context": "Analyser le contexte",
        performance: "Analyser la performance",
        "crypto-market": "Analyser l’on-chain",
        "order-flow": "Analyser le flux d’ordres",
        "forex-macro": "Analyser la macro",
        "supply-demand": "Analyser l’offre/la demande",
      },
    },
    header: {
      menuNoRoom: "Pas assez de place pour ouvrir ici le menu Zuvo AI. Agrandissez le panneau en hauteur.",
    },
  },
};
