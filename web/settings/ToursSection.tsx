// "Tours & Tips": each guided tour with its state, started (or replayed) from here. The welcome
// tour's last card opens this tab and asks it to scroll here.
import { Eye, type LucideIcon, MessageSquare, Sparkles } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { onAppEvent } from "../foundation/events";
import { useLocalized } from "../foundation/i18n";
import { getTours, TOUR_IDS, type TourId, useTourStore } from "../workspace/tours";
import { Section } from "./Section";

/** The settings tab settles before the tour's first card looks for its anchor. */
export const TOUR_START_DELAY_MS = 150;
export const TOURS_HIGHLIGHT_MS = 2_400;

const ICONS: Readonly<Record<string, LucideIcon>> = {
  sparkles: Sparkles,
  eye: Eye,
  "message-square": MessageSquare,
};

const TEXT = {
  heading: { en: "Tours & Tips", es: "Recorridos y consejos", de: "Touren & Tipps", fr: "Visites & astuces" },
  subtitle: {
    en: "Learn each feature with an interactive mini-tour",
    es: "Aprende cada función con un mini recorrido interactivo",
    de: "Lerne jede Funktion mit einer interaktiven Mini-Tour",
    fr: "Découvrez chaque fonction avec une mini-visite interactive",
  },
  completed: { en: "Completed", es: "Completado", de: "Abgeschlossen", fr: "Terminée" },
  start: { en: "Start", es: "Empezar", de: "Starten", fr: "Commencer" },
  replay: { en: "Replay", es: "Repetir", de: "Wiederholen", fr: "Revoir" },
  notStarted: { en: "Not started", es: "Sin empezar", de: "Nicht begonnen", fr: "Pas commencée" },
} as const;

export function ToursSection() {
  const { lang, L } = useLocalized();
  const completed = useTourStore((state) => state.completed);
  const box = useRef<HTMLDivElement>(null);
  const [highlighted, setHighlighted] = useState(false);
  const timers = useRef<ReturnType<typeof setTimeout>[]>([]);

  useEffect(() => {
    const later = (ms: number, work: () => void) => {
      timers.current.push(setTimeout(work, ms));
    };
    const stop = onAppEvent("zuvo:scroll-to-tours", () => {
      box.current?.scrollIntoView?.({ behavior: "smooth", block: "start" });
      setHighlighted(true);
      later(TOURS_HIGHLIGHT_MS, () => setHighlighted(false));
    });
    return () => {
      stop();
      for (const timer of timers.current) clearTimeout(timer);
      timers.current = [];
    };
  }, []);

  const start = (id: TourId) => {
    useTourStore.getState().resetTour(id);
    timers.current.push(setTimeout(() => useTourStore.getState().start(id), TOUR_START_DELAY_MS));
  };

  const tours = getTours(lang);
  return (
    <div
      ref={box}
      data-highlighted={highlighted ? "true" : "false"}
      className={`rounded-lg transition-shadow ${highlighted ? "ring-2 ring-[#d4a847]" : ""}`}
    >
      <Section heading={L(TEXT.heading)} testId="settings-tours">
        <p className="text-xs text-zinc-400">{L(TEXT.subtitle)}</p>
        <ul className="flex flex-col gap-2">
          {TOUR_IDS.map((id) => {
            const tour = tours.find((t) => t.meta.id === id);
            if (!tour) return null;
            const Icon = ICONS[tour.meta.icon] ?? Sparkles;
            const done = completed[id];
            return (
              <li
                key={id}
                className="flex items-center gap-3 rounded-md border border-zinc-800 p-3"
                data-testid={`tour-row-${id}`}
              >
                <Icon size={16} className="shrink-0 text-[#d4a847]" aria-hidden />
                <div className="min-w-0 flex-1">
                  <div className="flex items-center gap-2 text-sm text-zinc-100">
                    {tour.meta.title}
                    {done ? (
                      <span className="rounded bg-emerald-900/60 px-1.5 text-[10px] text-emerald-300">
                        {L(TEXT.completed)}
                      </span>
                    ) : null}
                  </div>
                  <p className="text-xs text-zinc-400">{tour.meta.description}</p>
                  <p className="text-[11px] text-zinc-500">
                    ~{tour.meta.estimateMinutes} min{done ? "" : ` · ${L(TEXT.notStarted)}`}
                  </p>
                </div>
                <button
                  type="button"
                  onClick={() => start(id)}
                  className="rounded-md border border-zinc-700 px-3 py-1 text-xs text-zinc-100 hover:bg-zinc-800"
                >
                  {L(done ? TEXT.replay : TEXT.start)}
                </button>
              </li>
            );
          })}
        </ul>
      </Section>
    </div>
  );
}
