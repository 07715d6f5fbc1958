// The three guided tours: what each card says (in the four UI languages) and which element of
// the page it points at. Anchors are `data-onboarding` values; "cmdk-hint" is carried by nothing,
// so its steps show centred on purpose.
import { getLocale, type UiLocale } from "../../foundation/i18n";

export const TOUR_IDS = ["welcome", "watchlist", "chat-advanced"] as const;
export type TourId = (typeof TOUR_IDS)[number];

export type TourPlacement = "center" | "top" | "bottom" | "right" | "left";

export interface TourStep {
  /** A CSS selector; none: a centred card. */
  anchor?: string;
  secondaryAnchor?: string;
  placement: TourPlacement;
  advance?: "drag" | "shortcut" | "auto";
  autoMs?: number;
  title: string;
  body: string;
  primaryLabel: string;
  secondaryLabel?: string;
  showDragGhost?: boolean;
  finaleAction?: "open-settings-tours";
}

export interface TourMeta {
  id: TourId;
  title: string;
  description: string;
  estimateMinutes: number;
  icon: "sparkles" | "eye" | "message-square";
}

export interface TourDefinition {
  meta: TourMeta;
  steps: TourStep[];
}

const at = (value: string) => `[data-onboarding="${value}"]`;

type Texts = readonly [title: string, body: string, primary: string, secondary?: string];
type Lang = Record<UiLocale, Texts>;

interface StepFrame extends Omit<TourStep, "title" | "body" | "primaryLabel" | "secondaryLabel"> {
  texts: Lang;
}

interface TourFrame {
  meta: Omit<TourMeta, "title" | "description">;
  about: Record<UiLocale, readonly [title: string, description: string]>;
  steps: StepFrame[];
}

const FRAMES: readonly TourFrame[] = [
  {
    meta: { id: "welcome", estimateMinutes: 1, icon: "sparkles" },
    about: {
      en: ["Welcome to Zuvo", "A 30-second tour of the four things that make the terminal fast."],
      es: [
        "Bienvenido a Zuvo",
        "Un recorrido de 30 segundos por las cuatro cosas que hacen rápido el terminal.",
      ],
      de: [
        "Willkommen bei Zuvo",
        "Eine 30-Sekunden-Tour durch die vier Dinge, die das Terminal schnell machen.",
      ],
      fr: [
        "Bienvenue sur Zuvo",
        "Une visite de 30 secondes des quatre choses qui rendent le terminal rapide.",
      ],
    },
    steps: [
      {
        placement: "center",
        texts: {
          en: [
            "Welcome to Zuvo",
            "Your AI-powered terminal for stocks, crypto, FX and macro. 30 seconds to learn the four things that make it fast.",
            "Show me",
            "Skip tour",
          ],
          es: [
            "Bienvenido a Zuvo",
            "Tu terminal con IA para acciones, cripto, divisas y macro. 30 segundos para aprender las cuatro cosas que lo hacen rápido.",
            "Enséñamelo",
            "Saltar recorrido",
          ],
          de: [
            "Willkommen bei Zuvo",
            "Dein KI-Terminal für Aktien, Krypto, Devisen und Makro. 30 Sekunden für die vier Dinge, die es schnell machen.",
            "Zeig es mir",
            "Tour überspringen",
          ],
          fr: [
            "Bienvenue sur Zuvo",
            "Votre terminal dopé à l'IA pour les actions, la crypto, le change et la macro. 30 secondes pour découvrir les quatre choses qui le rendent rapide.",
            "Montrez-moi",
            "Passer la visite",
          ],
        },
      },
      {
        anchor: at("asset-row"),
        secondaryAnchor: at("chat-composer"),
        placement: "right",
        advance: "drag",
        showDragGhost: true,
        texts: {
          en: [
            "Drag assets into chat",
            "Search for a symbol and drop the result on the chat composer to analyze it. Or right-click the result → Analyze with AI. PDFs and chart screenshots work too.",
            "Got it",
            "Skip",
          ],
          es: [
            "Arrastra activos al chat",
            "Busca un símbolo y suelta el resultado en el compositor del chat para analizarlo. O haz clic derecho en el resultado → Analizar con IA. También sirven PDF y capturas de gráficos.",
            "Entendido",
            "Saltar",
          ],
          de: [
            "Assets in den Chat ziehen",
            "Suche ein Symbol und lass das Ergebnis auf dem Chat-Eingabefeld fallen, um es zu analysieren. Oder Rechtsklick auf das Ergebnis → Mit KI analysieren. PDFs und Chart-Screenshots gehen auch.",
            "Verstanden",
            "Überspringen",
          ],
          fr: [
            "Glissez des actifs dans le chat",
            "Cherchez un symbole et déposez le résultat sur la zone de saisie du chat pour l'analyser. Ou clic droit sur le résultat → Analyser avec l'IA. Les PDF et captures de graphiques fonctionnent aussi.",
            "Compris",
            "Passer",
          ],
        },
      },
      {
        anchor: at("chat-modes"),
        placement: "top",
        texts: {
          en: [
            "Two speeds, plus live sources",
            "The mode button toggles Fast (~15s) for quick lookups and Thorough (~60-90s) for deep analysis. The globe beside it adds live Web + X sources.",
            "Got it",
            "Skip",
          ],
          es: [
            "Dos velocidades y fuentes en vivo",
            "El botón de modo alterna Rápido (~15s) para consultas breves y Exhaustivo (~60-90s) para análisis profundos. El globo de al lado añade fuentes en vivo de Web + X.",
            "Entendido",
            "Saltar",
          ],
          de: [
            "Zwei Tempi und Live-Quellen",
            "Der Modus-Knopf wechselt zwischen Schnell (~15s) für kurze Abfragen und Gründlich (~60-90s) für tiefe Analysen. Der Globus daneben nimmt Live-Quellen aus Web + X hinzu.",
            "Verstanden",
            "Überspringen",
          ],
          fr: [
            "Deux vitesses et des sources en direct",
            "Le bouton de mode bascule entre Rapide (~15s) pour les recherches éclair et Approfondi (~60-90s) pour les analyses poussées. Le globe à côté ajoute des sources Web + X en direct.",
            "Compris",
            "Passer",
          ],
        },
      },
      {
        anchor: at("cmdk-hint"),
        placement: "bottom",
        advance: "shortcut",
        texts: {
          en: [
            "⌘K is your remote",
            "Press ⌘K to jump anywhere — search 90+ tools, switch workspaces, run /template, /alert, /watchlist. Try it now.",
            "Skip",
          ],
          es: [
            "⌘K es tu mando",
            "Pulsa ⌘K para ir a cualquier sitio: busca entre más de 90 herramientas, cambia de espacio de trabajo, ejecuta /template, /alert, /watchlist. Pruébalo ahora.",
            "Saltar",
          ],
          de: [
            "⌘K ist deine Fernbedienung",
            "Drücke ⌘K, um überallhin zu springen — über 90 Tools durchsuchen, Arbeitsbereiche wechseln, /template, /alert, /watchlist ausführen. Probier es jetzt.",
            "Überspringen",
          ],
          fr: [
            "⌘K est votre télécommande",
            "Appuyez sur ⌘K pour aller n'importe où — cherchez parmi 90+ outils, changez d'espace de travail, lancez /template, /alert, /watchlist. Essayez maintenant.",
            "Passer",
          ],
        },
      },
      {
        placement: "center",
        finaleAction: "open-settings-tours",
        texts: {
          en: [
            "You're set",
            "That covers the basics. There are deeper tours for watchlists and AI chat — opening them in Settings now.",
            "See all tours",
            "Not now",
          ],
          es: [
            "Todo listo",
            "Eso cubre lo básico. Hay recorridos más completos de listas de seguimiento y chat con IA: los abrimos ahora en Ajustes.",
            "Ver todos los recorridos",
            "Ahora no",
          ],
          de: [
            "Alles bereit",
            "Das sind die Grundlagen. Es gibt ausführlichere Touren zu Watchlists und KI-Chat — sie öffnen sich jetzt in den Einstellungen.",
            "Alle Touren ansehen",
            "Nicht jetzt",
          ],
          fr: [
            "Vous êtes prêt",
            "Voilà l'essentiel. Des visites plus poussées existent pour les listes de suivi et le chat IA — elles s'ouvrent maintenant dans les Réglages.",
            "Voir toutes les visites",
            "Pas maintenant",
          ],
        },
      },
    ],
  },
  {
    meta: { id: "watchlist", estimateMinutes: 2, icon: "eye" },
    about: {
      en: ["Watchlist mastery", "Folders, multi-select, drag between folders, quick-add from ⌘K."],
      es: [
        "Domina las listas",
        "Carpetas, selección múltiple, arrastrar entre carpetas, añadido rápido desde ⌘K.",
      ],
      de: [
        "Watchlists meistern",
        "Ordner, Mehrfachauswahl, Ziehen zwischen Ordnern, Schnellhinzufügen über ⌘K.",
      ],
      fr: [
        "Maîtriser les listes",
        "Dossiers, sélection multiple, glisser entre dossiers, ajout rapide depuis ⌘K.",
      ],
    },
    steps: [
      {
        anchor: at("watchlist-section"),
        placement: "right",
        texts: {
          en: [
            "Your watchlists live here",
            "Organize assets into folders. Right-click any folder to rename, color-code, or create a sub-folder.",
            "Next",
            "Skip",
          ],
          es: [
            "Aquí viven tus listas",
            "Organiza los activos en carpetas. Haz clic derecho en una carpeta para renombrarla, darle color o crear una subcarpeta.",
            "Siguiente",
            "Saltar",
          ],
          de: [
            "Hier wohnen deine Watchlists",
            "Ordne Assets in Ordnern. Rechtsklick auf einen Ordner, um ihn umzubenennen, einzufärben oder einen Unterordner anzulegen.",
            "Weiter",
            "Überspringen",
          ],
          fr: [
            "Vos listes sont ici",
            "Rangez vos actifs en dossiers. Clic droit sur un dossier pour le renommer, lui donner une couleur ou créer un sous-dossier.",
            "Suivant",
            "Passer",
          ],
        },
      },
      {
        anchor: at("asset-row"),
        placement: "right",
        texts: {
          en: [
            "Multi-select + drag",
            "Click an asset to select; Shift-click to extend; ⌘-click to toggle. Then drag the selection to another folder. To analyze a symbol, search for it and drop the result on the chat, or right-click → Analyze with AI.",
            "Next",
            "Skip",
          ],
          es: [
            "Selección múltiple + arrastrar",
            "Haz clic en un activo para seleccionarlo; Mayús-clic para ampliar; ⌘-clic para alternar. Luego arrastra la selección a otra carpeta. Para analizar un símbolo, búscalo y suelta el resultado en el chat, o clic derecho → Analizar con IA.",
            "Siguiente",
            "Saltar",
          ],
          de: [
            "Mehrfachauswahl + Ziehen",
            "Klick auf ein Asset wählt es aus; Umschalt-Klick erweitert; ⌘-Klick schaltet um. Dann die Auswahl in einen anderen Ordner ziehen. Zum Analysieren ein Symbol suchen und das Ergebnis auf den Chat ziehen, oder Rechtsklick → Mit KI analysieren.",
            "Weiter",
            "Überspringen",
          ],
          fr: [
            "Sélection multiple + glisser",
            "Cliquez sur un actif pour le sélectionner ; Maj-clic pour étendre ; ⌘-clic pour basculer. Puis glissez la sélection vers un autre dossier. Pour analyser un symbole, cherchez-le et déposez le résultat sur le chat, ou clic droit → Analyser avec l'IA.",
            "Suivant",
            "Passer",
          ],
        },
      },
      {
        anchor: at("cmdk-hint"),
        placement: "bottom",
        texts: {
          en: [
            "Quick-add from ⌘K",
            "Press ⌘K, type /watchlist and press Enter. In the Add to watchlist dialog, type the symbol and press Add.",
            "Done",
            "Skip",
          ],
          es: [
            "Añadido rápido desde ⌘K",
            "Pulsa ⌘K, escribe /watchlist y pulsa Intro. En el diálogo Añadir a la lista, escribe el símbolo y pulsa Añadir.",
            "Hecho",
            "Saltar",
          ],
          de: [
            "Schnellhinzufügen über ⌘K",
            "Drücke ⌘K, tippe /watchlist und drücke Enter. Im Dialog Zur Watchlist hinzufügen das Symbol eingeben und Hinzufügen drücken.",
            "Fertig",
            "Überspringen",
          ],
          fr: [
            "Ajout rapide depuis ⌘K",
            "Appuyez sur ⌘K, tapez /watchlist puis Entrée. Dans la fenêtre Ajouter à la liste, tapez le symbole et appuyez sur Ajouter.",
            "Terminé",
            "Passer",
          ],
        },
      },
    ],
  },
  {
    meta: { id: "chat-advanced", estimateMinutes: 2, icon: "message-square" },
    about: {
      en: ["AI chat advanced", "Multi-tab, attachments, history, when to use each mode."],
      es: ["Chat con IA avanzado", "Varias pestañas, adjuntos, historial, cuándo usar cada modo."],
      de: ["KI-Chat für Fortgeschrittene", "Mehrere Tabs, Anhänge, Verlauf, wann welcher Modus passt."],
      fr: ["Chat IA avancé", "Plusieurs onglets, pièces jointes, historique, quand utiliser chaque mode."],
    },
    steps: [
      {
        anchor: at("chat-tabs"),
        placement: "bottom",
        texts: {
          en: [
            "One tab per conversation",
            "Keep parallel threads — one for NVDA, one for macro, one for portfolio. Each tab has its own context and history.",
            "Next",
            "Skip",
          ],
          es: [
            "Una pestaña por conversación",
            "Mantén hilos en paralelo: uno para NVDA, otro para macro, otro para la cartera. Cada pestaña tiene su propio contexto e historial.",
            "Siguiente",
            "Saltar",
          ],
          de: [
            "Ein Tab pro Unterhaltung",
            "Führe parallele Stränge — einen für NVDA, einen für Makro, einen fürs Portfolio. Jeder Tab hat eigenen Kontext und Verlauf.",
            "Weiter",
            "Überspringen",
          ],
          fr: [
            "Un onglet par conversation",
            "Menez des fils en parallèle — un pour NVDA, un pour la macro, un pour le portefeuille. Chaque onglet a son propre contexte et historique.",
            "Suivant",
            "Passer",
          ],
        },
      },
      {
        anchor: at("chat-attach"),
        placement: "top",
        texts: {
          en: [
            "Attach PDFs & images",
            "Drop a 10-K PDF, a chart screenshot, or a research note. Zuvo parses and summarizes.",
            "Next",
            "Skip",
          ],
          es: [
            "Adjunta PDF e imágenes",
            "Suelta un PDF de un 10-K, una captura de un gráfico o una nota de análisis. Zuvo lo lee y lo resume.",
            "Siguiente",
            "Saltar",
          ],
          de: [
            "PDFs & Bilder anhängen",
            "Zieh ein 10-K-PDF, einen Chart-Screenshot oder eine Research-Notiz hinein. Zuvo liest und fasst zusammen.",
            "Weiter",
            "Überspringen",
          ],
          fr: [
            "Joignez PDF et images",
            "Déposez un PDF de 10-K, une capture de graphique ou une note de recherche. Zuvo l'analyse et le résume.",
            "Suivant",
            "Passer",
          ],
        },
      },
      {
        anchor: at("chat-modes"),
        placement: "top",
        texts: {
          en: [
            "Pick the right mode",
            "The mode button has two speeds: Fast for price/news, Thorough for fundamentals or portfolio review. The globe beside it is Web + X — turn it on when you need live sources (FOMC day, breaking news).",
            "Done",
          ],
          es: [
            "Elige el modo adecuado",
            "El botón de modo tiene dos velocidades: Rápido para precios/noticias, Exhaustivo para fundamentales o revisar la cartera. El globo de al lado es Web + X: actívalo cuando necesites fuentes en vivo (día de FOMC, última hora).",
            "Hecho",
          ],
          de: [
            "Den richtigen Modus wählen",
            "Der Modus-Knopf hat zwei Tempi: Schnell für Kurse/News, Gründlich für Fundamentaldaten oder Portfolio-Checks. Der Globus daneben ist Web + X — schalte ihn ein, wenn du Live-Quellen brauchst (FOMC-Tag, Eilmeldungen).",
            "Fertig",
          ],
          fr: [
            "Choisissez le bon mode",
            "Le bouton de mode a deux vitesses : Rapide pour les cours et l'actualité, Approfondi pour les fondamentaux ou la revue de portefeuille. Le globe à côté, c'est Web + X — activez-le quand il vous faut des sources en direct (jour de FOMC, dernières nouvelles).",
            "Terminé",
          ],
        },
      },
    ],
  },
];

function build(locale: UiLocale): TourDefinition[] {
  return FRAMES.map(({ meta, about, steps }) => ({
    meta: { ...meta, title: about[locale][0], description: about[locale][1] },
    steps: steps.map(({ texts, ...step }) => {
      const [title, body, primaryLabel, secondaryLabel] = texts[locale];
      return { ...step, title, body, primaryLabel, ...(secondaryLabel ? { secondaryLabel } : {}) };
    }),
  }));
}

const built = new Map<UiLocale, TourDefinition[]>();

/** The tours with the texts of the current UI language. */
export function getTours(locale: UiLocale = getLocale()): TourDefinition[] {
  let tours = built.get(locale);
  if (!tours) {
    tours = build(locale);
    built.set(locale, tours);
  }
  return tours;
}

export function findTour(id: string, locale?: UiLocale): TourDefinition | undefined {
  return getTours(locale).find((tour) => tour.meta.id === id);
}
