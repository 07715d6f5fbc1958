// The observation feed of an asset view: samples of filings and earnings answers read while their
// section could be seen, and which of them may be offered for recording right now.
import type { ObservedDataset } from "./observations";
import type { ResearchScope } from "./scope";

/** What an observed read was made under; a sample counts only while all of it is still current. */
export interface ObservationToken {
  generation: number;
  /** The dataset's read number, one up per read. */
  read: number;
  scope: ResearchScope;
  /** The API session of the read still holds. */
  sessionHolds: () => boolean;
}

export interface ObservationSample {
  sequence: number;
  dataset: ObservedDataset;
  token: ObservationToken;
  keys: readonly string[];
  answer: unknown;
  consumed: boolean;
}

/** What the view knows now, for deciding which samples to offer. */
export interface FeedSituation {
  latestRead: Readonly<Record<ObservedDataset, number>>;
  /** The answer each dataset shows now. */
  shown: Readonly<Record<ObservedDataset, unknown>>;
  /** The observation keys of the shown answer, or null when it gives none. */
  keysOfShown: (dataset: ObservedDataset) => readonly string[] | null;
  documentVisible: boolean;
  tabActive: boolean;
  tabVisible: boolean;
  /** The datasets whose section intersects the scroll area with a non-empty rectangle. */
  onScreen: ReadonlySet<ObservedDataset>;
}

export const sameScope = (a: ResearchScope, b: ResearchScope) =>
  a.userId === b.userId &&
  a.workspaceId === b.workspaceId &&
  a.assetType === b.assetType &&
  a.symbol === b.symbol;

/** A token is current while the view is mounted, in the same generation, for the same scope. */
export function isTokenCurrent(
  token: ObservationToken,
  now: { mounted: boolean; generation: number; scope: ResearchScope },
): boolean {
  return now.mounted && token.generation === now.generation && sameScope(token.scope, now.scope);
}

const sameKeys = (a: readonly string[], b: readonly string[]) =>
  a.length === b.length && a.every((key, i) => key === b[i]);

/** Whether one sample may be offered in this situation. */
export function isSampleOffered(sample: ObservationSample, situation: FeedSituation): boolean {
  const { dataset } = sample;
  if (sample.consumed || sample.token.read !== situation.latestRead[dataset]) return false;
  if (situation.shown[dataset] !== sample.answer || !sample.token.sessionHolds()) return false;
  const shownKeys = situation.keysOfShown(dataset);
  if (shownKeys === null || !sameKeys(shownKeys, sample.keys)) return false;
  return (
    situation.documentVisible &&
    situation.tabActive &&
    situation.tabVisible &&
    situation.onScreen.has(dataset)
  );
}

export const offeredSamples = (
  samples: readonly ObservationSample[],
  situation: FeedSituation,
): ObservationSample[] => samples.filter((sample) => isSampleOffered(sample, situation));

/** The observed datasets whose `data-section` element inside the scroll area intersects it. */
export function observedSectionsOnScreen(scrollArea: HTMLElement): Set<ObservedDataset> {
  const area = scrollArea.getBoundingClientRect();
  const out = new Set<ObservedDataset>();
  for (const dataset of ["earnings", "filings"] as const) {
    for (const element of scrollArea.querySelectorAll(`[data-section="${dataset}"]`)) {
      const box = element.getBoundingClientRect();
      const width = Math.min(box.right, area.right) - Math.max(box.left, area.left);
      const height = Math.min(box.bottom, area.bottom) - Math.max(box.top, area.top);
      if (width > 0 && height > 0) out.add(dataset);
    }
  }
  return out;
}
