import { getLocale, translate, type UiLocale } from "../i18n";

export interface ConnectivityTexts {
  readonly connecting: string;
  readonly offline: string;
  readonly stalled: string;
  readonly retry: string;
}

export const CONNECTIVITY_TEXTS: { readonly [L in UiLocale]: ConnectivityTexts } = {
  en: {
    connecting: "Connecting…",
    offline: "No internet connection. Check your network or VPN.",
    stalled: "Can't reach Zuvo's servers. Your link may be unstable, blocked, or filtered.",
    retry: "Try again",
  },
  es: {
    connecting: "Conectando…",
    offline: "Sin conexión a internet. Revisa tu red o tu VPN.",
    stalled:
      "No se puede contactar con los servidores de Zuvo. Tu conexión puede ser inestable, estar bloqueada o filtrada.",
    retry: "Intentar de nuevo",
  },
  de: {
    connecting: "Verbindung wird hergestellt…",
    offline: "Keine Internetverbindung. Prüfen Sie Ihr Netzwerk oder VPN.",
    stalled:
      "Die Server von Zuvo sind nicht erreichbar. Ihre Verbindung ist möglicherweise instabil, blockiert oder gefiltert.",
    retry: "Erneut versuchen",
  },
  fr: {
    connecting: "Connexion…",
    offline: "Pas de connexion Internet. Vérifiez votre réseau ou votre VPN.",
    stalled:
      "Impossible de joindre les serveurs de Zuvo. Votre connexion est peut-être instable, bloquée ou filtrée.",
    retry: "Réessayer",
  },
};

export interface BannerTexts {
  readonly offline: string;
  readonly restored: string;
}

export const BANNER_TEXTS: { readonly [L in UiLocale]: BannerTexts } = {
  en: { offline: "Connection interrupted", restored: "Connection restored" },
  es: { offline: "Conexión interrumpida", restored: "Conexión restablecida" },
  de: { offline: "Verbindung unterbrochen", restored: "Verbindung wiederhergestellt" },
  fr: { offline: "Connexion interrompue", restored: "Connexion rétablie" },
};

/** The connectivity texts of `locale` (default: the current UI locale). */
export function connectivityTexts(locale: UiLocale = getLocale()): ConnectivityTexts {
  return CONNECTIVITY_TEXTS[locale] ?? CONNECTIVITY_TEXTS.en;
}

/** The text of a request that failed for network reasons: the generic one, or the offline one. */
export function networkErrorMessage(online = true): string {
  return online ? translate("portfolio.error.network.body") : connectivityTexts().offline;
}
