// The dashboard's pins: results of the chat and asset charts kept as widgets of their own. The
// list is mirrored in local storage; a write that fails keeps the pin for this page's life.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { addAccountLocalKeys } from "../../foundation/accountKeys";

export type DashboardPinKind = "chart" | "table" | "json";

export interface DashboardPin {
  id: string;
  title: string;
  kind: DashboardPinKind;
  payload: unknown;
  createdAt: number;
  sourceMessageId?: string;
  sourceToolName?: string;
}

/** A pin as a caller hands it in: the id and time are filled when missing. */
export type NewDashboardPin = Omit<DashboardPin, "id" | "createdAt"> & { id?: string; createdAt?: number };

export const PINS_STORAGE_KEY = "zuvo:dashboard-pins-v1";
export const PIN_PAYLOAD_LIMIT_BYTES = 262_144;
addAccountLocalKeys(PINS_STORAGE_KEY);

export type PinRefusal = { reason: "unserializable" } | { reason: "tooLarge"; limitKiB: number };

export interface DashboardPinsState {
  pins: DashboardPin[];
  pinsAddedSinceMount: number;
  addPin: (pin: NewDashboardPin) => boolean;
  removePin: (id: string) => void;
  clearAll: () => void;
  hasPin: (sourceMessageId: string | undefined, sourceToolName?: string) => boolean;
  getActivePins: (ids?: ReadonlySet<string>) => DashboardPin[];
}

/** The pin ids the active workspace lists, when it has such a list. */
export interface WorkspacePinIds {
  get(): readonly string[] | undefined;
  set(ids: string[]): void;
}

export interface DashboardPinsDeps {
  storage: () => Pick<Storage, "getItem" | "setItem" | "removeItem"> | null;
  now: () => number;
  /** Shows the error toast of a refused payload. */
  refused: (refusal: PinRefusal) => void;
  onLogout: (listener: () => void) => () => void;
  workspace: WorkspacePinIds;
}

export type DashboardPinsStore = UseBoundStore<StoreApi<DashboardPinsState>>;

const KINDS: ReadonlySet<string> = new Set(["chart", "table", "json"]);

function isPin(value: unknown): value is DashboardPin {
  if (typeof value !== "object" || value === null) return false;
  const v = value as Record<string, unknown>;
  return (
    typeof v.id === "string" &&
    typeof v.title === "string" &&
    typeof v.kind === "string" &&
    KINDS.has(v.kind) &&
    typeof v.createdAt === "number"
  );
}

/** The stored pins; anything unreadable reads as none. */
export function parseStoredPins(raw: string | null | undefined): DashboardPin[] {
  if (!raw) return [];
  try {
    const parsed: unknown = JSON.parse(raw);
    return Array.isArray(parsed) ? parsed.filter(isPin) : [];
  } catch {
    return [];
  }
}

/** The UTF-8 size of the payload's JSON text (0 for no payload); null when it cannot be serialised. */
export function payloadBytes(payload: unknown): number | null {
  let json: string | undefined;
  try {
    json = JSON.stringify(payload);
  } catch {
    return null;
  }
  return json === undefined ? 0 : new TextEncoder().encode(json).length;
}

/** All pins, or only those whose id is in `ids`. */
export function activePins(pins: DashboardPin[], ids?: ReadonlySet<string>): DashboardPin[] {
  return ids ? pins.filter((pin) => ids.has(pin.id)) : pins;
}

const sameSource = (pin: DashboardPin, messageId: string | undefined, toolName: string | undefined) =>
  messageId !== undefined &&
  messageId !== "" &&
  pin.sourceMessageId === messageId &&
  (pin.sourceToolName ?? undefined) === (toolName ?? undefined);

export function createDashboardPinsStore(deps: DashboardPinsDeps): {
  useDashboardPinsStore: DashboardPinsStore;
  dispose: () => void;
} {
  let counter = 0;

  const read = (): DashboardPin[] => {
    try {
      return parseStoredPins(deps.storage()?.getItem(PINS_STORAGE_KEY));
    } catch {
      return [];
    }
  };
  const write = (pins: readonly DashboardPin[]) => {
    try {
      deps.storage()?.setItem(PINS_STORAGE_KEY, JSON.stringify(pins));
    } catch {
      // Full or unavailable storage: the pin stays in memory for this page.
    }
  };

  const useDashboardPinsStore = create<DashboardPinsState>()((set, get) => ({
    pins: read(),
    pinsAddedSinceMount: 0,

    addPin(input) {
      const { pins } = get();
      if (pins.some((pin) => sameSource(pin, input.sourceMessageId, input.sourceToolName))) return false;
      // A second pin with a taken id would make two cells with one key.
      if (input.id !== undefined && pins.some((pin) => pin.id === input.id)) return false;
      const bytes = payloadBytes(input.payload);
      if (bytes === null) {
        deps.refused({ reason: "unserializable" });
        return false;
      }
      if (bytes > PIN_PAYLOAD_LIMIT_BYTES) {
        deps.refused({ reason: "tooLarge", limitKiB: PIN_PAYLOAD_LIMIT_BYTES / 1024 });
        return false;
      }
      const now = deps.now();
      const pin: DashboardPin = {
        ...input,
        id: input.id ?? `pin-${now}-${++counter}`,
        createdAt: input.createdAt ?? now,
      };
      const next = [...pins, pin];
      write(next);
      set({ pins: next, pinsAddedSinceMount: get().pinsAddedSinceMount + 1 });
      // A workspace that lists its pins must list this one, or it would never show.
      const listed = deps.workspace.get();
      if (listed && !listed.includes(pin.id)) deps.workspace.set([...listed, pin.id]);
      return true;
    },

    removePin(id) {
      const { pins } = get();
      const next = pins.filter((pin) => pin.id !== id);
      if (next.length !== pins.length) {
        write(next);
        set({ pins: next });
      }
      const listed = deps.workspace.get();
      if (listed?.includes(id)) deps.workspace.set(listed.filter((entry) => entry !== id));
    },

    clearAll() {
      try {
        deps.storage()?.removeItem(PINS_STORAGE_KEY);
      } catch {
        // Nothing stored to clear.
      }
      set({ pins: [] });
    },

    hasPin: (sourceMessageId, sourceToolName) =>
      get().pins.some((pin) => sameSource(pin, sourceMessageId, sourceToolName)),

    getActivePins: (ids) => activePins(get().pins, ids),
  }));

  // Sign-out empties memory; the stored key goes with the other account keys.
  const offLogout = deps.onLogout(() => useDashboardPinsStore.setState({ pins: [], pinsAddedSinceMount: 0 }));

  return { useDashboardPinsStore, dispose: offLogout };
}

/** The widget id of a pin's cell. */
export const pinWidgetId = (pinId: string) => `pin:${pinId}`;

/** The default cell of the k-th pin: two per row below the built-in widgets. */
export function pinCell(k: number) {
  return { x: (k % 2) * 6, y: 113 + Math.floor(k / 2) * 7, w: 6, h: 7, minW: 3, minH: 5 };
}
