// The brief switches and agent presets of the settings tab: the service's answers read into what
// the section shows, and the requests it sends.
import { apiClient } from "../../session/api";

export const BRIEF_KINDS = ["morning", "premarket", "postclose", "weekly"] as const;
export type BriefKind = (typeof BRIEF_KINDS)[number];
export type BriefSwitches = Readonly<Record<BriefKind, boolean>>;

export const ALL_BRIEFS_OFF: BriefSwitches = {
  morning: false,
  premarket: false,
  postclose: false,
  weekly: false,
};

export interface AgentPreset {
  id: string;
  labelEn: string;
  labelEs: string;
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/**
 * The switches of a configuration answer, or null when it holds no list of kinds (the switches
 * then stay as they are). An empty list with the older single-brief flag means the morning brief.
 */
export function briefSwitchesFrom(answer: unknown): BriefSwitches | null {
  if (!isRecord(answer) || !Array.isArray(answer.briefingTypes)) return null;
  const types: unknown[] = answer.briefingTypes;
  const on = (kind: BriefKind) => types.includes(kind);
  return {
    morning: on("morning") || (types.length === 0 && answer.briefingEnabled === true),
    premarket: on("premarket"),
    postclose: on("postclose"),
    weekly: on("weekly"),
  };
}

/** The presets of "/agents/presets" in the service's order; an absent list counts as empty. */
export function agentPresetsFrom(answer: unknown): AgentPreset[] {
  const presets = isRecord(answer) ? answer.presets : undefined;
  if (!Array.isArray(presets)) return [];
  return presets.filter(
    (p): p is AgentPreset =>
      isRecord(p) &&
      typeof p.id === "string" &&
      p.id !== "" &&
      typeof p.labelEn === "string" &&
      typeof p.labelEs === "string",
  );
}

/** The current preset: the first entry's of the bare schedule list; any other shape means none. */
export function currentPresetFrom(answer: unknown): string | null {
  if (!Array.isArray(answer)) return null;
  const first: unknown = answer[0];
  return isRecord(first) && typeof first.preset === "string" && first.preset !== "" ? first.preset : null;
}

export interface BriefsApi {
  readSwitches(): Promise<BriefSwitches | null>;
  saveSwitches(switches: BriefSwitches): Promise<void>;
  generateMorning(): Promise<void>;
  fetchPresets(): Promise<AgentPreset[]>;
  fetchCurrentPreset(): Promise<string | null>;
  choosePreset(id: string): Promise<void>;
}

type BriefsHttp = Pick<typeof apiClient, "get" | "put" | "post">;

export function createBriefsApi(http: BriefsHttp): BriefsApi {
  return {
    // The service answers the configuration to an empty-object PUT; it has no GET for it.
    readSwitches: async () => briefSwitchesFrom(await http.put<unknown>("/briefing/morning/config", {})),
    saveSwitches: async (switches) => {
      await http.put<unknown>("/briefing/morning/config", { enabled: { ...switches } });
    },
    generateMorning: async () => {
      await http.post<unknown>("/briefing/morning/generate?type=morning", {});
    },
    fetchPresets: async () => agentPresetsFrom(await http.get<unknown>("/agents/presets")),
    fetchCurrentPreset: async () => currentPresetFrom(await http.get<unknown>("/agents/cron")),
    choosePreset: async (id) => {
      await http.post<unknown>("/agents/cron", { preset: id });
    },
  };
}

export const briefsApi = createBriefsApi(apiClient);
