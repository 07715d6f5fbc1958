import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  onboarding: {
    desk: {
      title: "Desk · Macro",
      auditTrail: "Desk IA · piste d'audit",
      toolStepStream: "flux tool_step",
      ask: "Posez une question sur un ticker, un dépôt ou un événement macro…",
      open: "Ouverture",
      high: "Haut",
      low: "Bas",
      assets: "{count} actifs",
      disclaimer: "Analyse éducative uniquement. Pas un conseil en investissement personnalisé.",
      sameEngine: "Le même moteur que dans l'introduction — désormais derrière votre compte.",
    },
    pickDeskHeading: "Choisissez votre desk",
    pickDeskSubheading: "Choisissez une disposition de départ. Vous pourrez toujours la changer.",
    widgets: "widgets",
    continue: "Continuer",
    tour: {
      step: "Étape {current} sur {total}",
      skip: "Passer la visite",
    },
  },
  welcome: {
    heading: "Votre terminal d'investissement IA.",
    bullets: {
      research: "Recherche IA en direct sur actions, crypto et change",
      filings: "Dépôts SEC, activité des initiés et transactions du Congrès",
      briefs: "Deep Research, Morning Brief et alertes intelligentes",
    },
    getStarted: "Commencer",
    disclaimer:
      "Recherche de marché et analyse éducative uniquement. Pas un conseil en investissement. L'IA peut être incomplète ou erronée ; vérifiez avant d'agir.",
    haveAccount: "Déjà un compte ? Se connecter",
  },
  ticker: {
    gold: "OR",
    oil: "PÉTROLE",
    silver: "ARGENT",
    natgas: "GAZ NAT.",
  },
};
