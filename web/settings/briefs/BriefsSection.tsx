// "Briefs": the four scheduled brief kinds switched on and off, and the agent's preset.
import { Bell, CalendarDays, Check, Loader2, type LucideIcon, Moon, Sun, Sunrise } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { errorMessage } from "../../foundation/errors";
import { useLocalized } from "../../foundation/i18n";
import { emitSettingChange } from "../settingChange";
import {
  type AgentPreset,
  ALL_BRIEFS_OFF,
  BRIEF_KINDS,
  type BriefKind,
  type BriefSwitches,
  type BriefsApi,
  briefsApi,
} from "./briefs";

export const SAVED_FLASH_MS = 1_500;

const KIND_ICONS: Readonly<Record<BriefKind, LucideIcon>> = {
  morning: Sunrise,
  premarket: Sun,
  postclose: Moon,
  weekly: CalendarDays,
};

const KIND_TEXT = {
  morning: {
    label: { en: "Morning brief", es: "Brief matinal", de: "Morgen-Briefing", fr: "Brief du matin" },
    description: {
      en: "07:00 in your timezone — overnight + pre-bell setup for your watchlist.",
      es: "07:00 en tu zona horaria — lo de la noche + la preparación antes de la apertura para tu lista.",
      de: "07:00 in deiner Zeitzone — die Nacht + der Aufbau vor der Eröffnung für deine Watchlist.",
      fr: "07:00 dans votre fuseau — la nuit + la mise en place avant l’ouverture pour votre liste.",
    },
  },
  premarket: {
    label: {
      en: "Pre-market brief",
      es: "Brief preapertura",
      de: "Vorbörsliches Briefing",
      fr: "Brief pré-ouverture",
    },
    description: {
      en: "08:30 ET on weekdays — Asia close, Europe close, futures, BMO earnings.",
      es: "08:30 ET entre semana — cierre de Asia, cierre de Europa, futuros, resultados BMO.",
      de: "08:30 ET an Werktagen — Schluss Asien, Schluss Europa, Futures, BMO-Zahlen.",
      fr: "08:30 ET en semaine — clôture Asie, clôture Europe, contrats à terme, résultats BMO.",
    },
  },
  postclose: {
    label: {
      en: "Post-close debrief",
      es: "Resumen al cierre",
      de: "Nachbörsliches Debriefing",
      fr: "Débrief après clôture",
    },
    description: {
      en: "16:30 ET on weekdays — sectors, AMC earnings, tomorrow setup.",
      es: "16:30 ET entre semana — sectores, resultados AMC, preparación de mañana.",
      de: "16:30 ET an Werktagen — Sektoren, AMC-Zahlen, Aufbau für morgen.",
      fr: "16:30 ET en semaine — secteurs, résultats AMC, mise en place de demain.",
    },
  },
  weekly: {
    label: { en: "Weekly review", es: "Repaso semanal", de: "Wochenrückblick", fr: "Bilan hebdomadaire" },
    description: {
      en: "Friday 18:00 ET — week P&L, winners/losers, next-week calendar.",
      es: "Viernes 18:00 ET — P&L de la semana, ganadores/perdedores, calendario de la próxima semana.",
      de: "Freitag 18:00 ET — Wochen-P&L, Gewinner/Verlierer, Kalender der nächsten Woche.",
      fr: "Vendredi 18:00 ET — P&L de la semaine, gagnants/perdants, calendrier de la semaine suivante.",
    },
  },
} as const;

const TEXT = {
  heading: { en: "Briefs", es: "Briefs", de: "Briefings", fr: "Briefs" },
  saved: { en: "Saved", es: "Guardado", de: "Gespeichert", fr: "Enregistré" },
  delivery: { en: "Delivery", es: "Entrega", de: "Zustellung", fr: "Livraison" },
  push: {
    en: "In-app push notifications",
    es: "Notificaciones push en la app",
    de: "Push-Benachrichtigungen in der App",
    fr: "Notifications push dans l’app",
  },
  email: {
    en: "Email (coming soon)",
    es: "Correo (próximamente)",
    de: "E-Mail (demnächst)",
    fr: "E-mail (bientôt)",
  },
  presets: {
    en: "Agent presets",
    es: "Presets del agente",
    de: "Agenten-Presets",
    fr: "Préréglages de l’agent",
  },
  saveFailed: {
    en: "Save failed",
    es: "Error al guardar",
    de: "Speichern fehlgeschlagen",
    fr: "Échec de l’enregistrement",
  },
} as const;

export function BriefsSection({ api = briefsApi }: { api?: BriefsApi }) {
  const { lang, L } = useLocalized();
  const [switches, setSwitches] = useState<BriefSwitches>(ALL_BRIEFS_OFF);
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState<ReadonlySet<BriefKind>>(new Set());
  const [flashed, setFlashed] = useState<ReadonlySet<BriefKind>>(new Set());
  const [error, setError] = useState<string | null>(null);
  const [presets, setPresets] = useState<AgentPreset[]>([]);
  const [currentPreset, setCurrentPreset] = useState<string | null>(null);
  const [presetBusy, setPresetBusy] = useState(false);
  // What the switches show right now; a save takes them as they are when it goes out.
  const shown = useRef<BriefSwitches>(ALL_BRIEFS_OFF);
  // Saves go out one at a time, so a failure can revert only its own kind.
  const queue = useRef<Promise<void>>(Promise.resolve());
  const alive = useRef(true);
  const timers = useRef(new Map<BriefKind, ReturnType<typeof setTimeout>>());

  const show = (next: BriefSwitches) => {
    shown.current = next;
    setSwitches(next);
  };

  useEffect(() => {
    alive.current = true;
    const flashTimers = timers.current;
    void api
      .readSwitches()
      .then((read) => {
        if (!alive.current || !read) return;
        shown.current = read;
        setSwitches(read);
      })
      .catch(() => {
        // An unread configuration leaves every brief off, without a message.
      })
      .finally(() => {
        if (alive.current) setLoading(false);
      });
    void api
      .fetchPresets()
      .then((list) => alive.current && setPresets(list))
      .catch(() => {});
    void api
      .fetchCurrentPreset()
      .then((id) => alive.current && setCurrentPreset(id))
      .catch(() => {});
    return () => {
      alive.current = false;
      for (const timer of flashTimers.values()) clearTimeout(timer);
      flashTimers.clear();
    };
  }, [api]);

  const mark = (
    set: (update: (s: ReadonlySet<BriefKind>) => ReadonlySet<BriefKind>) => void,
    kind: BriefKind,
    on: boolean,
  ) =>
    set((current) => {
      const next = new Set(current);
      if (on) next.add(kind);
      else next.delete(kind);
      return next;
    });

  const flash = (kind: BriefKind) => {
    mark(setFlashed, kind, true);
    const previous = timers.current.get(kind);
    if (previous) clearTimeout(previous);
    timers.current.set(
      kind,
      setTimeout(() => {
        timers.current.delete(kind);
        mark(setFlashed, kind, false);
      }, SAVED_FLASH_MS),
    );
  };

  const toggle = (kind: BriefKind) => {
    const wasOn = shown.current[kind];
    const nowOn = !wasOn;
    mark(setSaving, kind, true);
    setError(null);
    show({ ...shown.current, [kind]: nowOn });
    emitSettingChange("briefs", nowOn);
    queue.current = queue.current.then(async () => {
      try {
        await api.saveSwitches(shown.current);
        if (kind === "morning" && nowOn) {
          await api.generateMorning().catch(() => {
            // The first brief comes with the schedule anyway; the switch stays on.
          });
        }
        if (alive.current) flash(kind);
      } catch (failure) {
        if (!alive.current) return;
        show({ ...shown.current, [kind]: wasOn });
        setError(errorMessage(failure, L(TEXT.saveFailed)));
      } finally {
        if (alive.current) mark(setSaving, kind, false);
      }
    });
  };

  const choosePreset = async (id: string) => {
    setPresetBusy(true);
    try {
      await api.choosePreset(id);
      if (alive.current) setCurrentPreset(id);
    } catch {
      // A refused choice leaves the current preset as it was.
    } finally {
      if (alive.current) setPresetBusy(false);
    }
  };

  return (
    <section data-testid="settings-briefs" className="flex flex-col gap-3 border-t border-zinc-800 pt-5">
      <h2 className="flex items-center gap-2 text-sm font-semibold text-zinc-100">
        <Bell className="h-4 w-4 text-[#d4a847]" aria-hidden="true" />
        {L(TEXT.heading)}
      </h2>
      <ul className="flex flex-col divide-y divide-zinc-800 rounded-lg border border-zinc-800">
        {BRIEF_KINDS.map((kind) => {
          const Icon = KIND_ICONS[kind];
          const text = KIND_TEXT[kind];
          const isSaving = saving.has(kind);
          return (
            <li key={kind} data-testid={`brief-${kind}`} className="flex items-center gap-3 px-3 py-2.5">
              <Icon className="h-4 w-4 shrink-0 text-zinc-400" aria-hidden="true" />
              <div className="min-w-0 flex-1">
                <div className="flex items-center gap-2 text-sm text-zinc-100">
                  {L(text.label)}
                  {flashed.has(kind) && (
                    <span className="inline-flex items-center gap-1 rounded bg-emerald-500/15 px-1.5 text-[11px] text-emerald-400">
                      <Check className="h-3 w-3" aria-hidden="true" />
                      {L(TEXT.saved)}
                    </span>
                  )}
                </div>
                <p className="text-xs text-zinc-500">{L(text.description)}</p>
              </div>
              <button
                type="button"
                aria-pressed={switches[kind]}
                aria-label={L(text.label)}
                disabled={isSaving || loading}
                onClick={() => toggle(kind)}
                className={`relative inline-flex h-5 w-9 shrink-0 items-center rounded-full transition-colors disabled:opacity-50 ${
                  switches[kind] ? "bg-[#d4a847]" : "bg-zinc-700"
                }`}
              >
                <span
                  className={`inline-flex h-4 w-4 items-center justify-center rounded-full bg-white transition-transform ${
                    switches[kind] ? "translate-x-4" : "translate-x-0.5"
                  }`}
                >
                  {isSaving && <Loader2 className="h-3 w-3 animate-spin text-zinc-500" aria-hidden="true" />}
                </span>
              </button>
            </li>
          );
        })}
      </ul>
      <fieldset className="flex flex-col gap-1.5">
        <legend className="mb-1 text-xs font-semibold text-zinc-400">{L(TEXT.delivery)}</legend>
        <label className="flex items-center gap-2 text-sm text-zinc-200">
          <input type="radio" name="brief-delivery" checked readOnly />
          {L(TEXT.push)}
        </label>
        <label className="flex items-center gap-2 text-sm text-zinc-500">
          <input type="radio" name="brief-delivery" disabled />
          {L(TEXT.email)}
        </label>
      </fieldset>
      <div className="flex flex-col gap-1.5">
        <h3 className="text-xs font-semibold text-zinc-400">{L(TEXT.presets)}</h3>
        <div className="flex flex-wrap gap-2">
          {presets.map((preset) => (
            <button
              key={preset.id}
              type="button"
              data-testid={`agent-preset-${preset.id}`}
              aria-pressed={preset.id === currentPreset}
              disabled={presetBusy}
              onClick={() => void choosePreset(preset.id)}
              className={`rounded border px-3 py-1.5 text-sm disabled:opacity-50 ${
                preset.id === currentPreset
                  ? "border-[#d4a847] bg-[#d4a847]/15 text-[#d4a847]"
                  : "border-zinc-700 text-zinc-300 hover:bg-zinc-800"
              }`}
            >
              {lang === "es" ? preset.labelEs : preset.labelEn}
            </button>
          ))}
        </div>
      </div>
      {error && (
        <p role="alert" className="text-xs text-red-400">
          {error}
        </p>
      )}
    </section>
  );
}
