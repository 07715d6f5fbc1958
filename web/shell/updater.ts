// The updater plugin's commands: ask the feed for a newer release, then download, verify and
// install it while its download events stream in.
import { invoke, openChannel } from "./invoke";

/** The native update resource the check returns when the feed offers a newer release. */
export interface UpdateHandle {
  rid: number;
  currentVersion: string;
  version: string;
  date: string | null;
  body: string | null;
  rawJson: Record<string, unknown>;
}

/** What the install command streams while it downloads. */
export type DownloadEvent =
  | { event: "Started"; data: { contentLength?: number } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

function isUpdateHandle(value: unknown): value is UpdateHandle {
  if (!value || typeof value !== "object") return false;
  const v = value as Record<string, unknown>;
  return typeof v.rid === "number" && typeof v.version === "string";
}

/** Null when no newer release is offered; a malformed answer is an error, never an update. */
export async function checkUpdate(): Promise<UpdateHandle | null> {
  const answer = await invoke<unknown>("plugin:updater|check", {});
  if (answer === null || answer === undefined) return null;
  if (!isUpdateHandle(answer)) throw new Error("the updater answered an unreadable update");
  return answer;
}

/**
 * Downloads the release of `rid`, verifies its signature and installs it. Every download event
 * reaches `onEvent` before the promise settles; the channel is closed when it does.
 */
export async function downloadAndInstallUpdate(
  rid: number,
  onEvent: (event: DownloadEvent) => void,
): Promise<void> {
  const channel = openChannel<DownloadEvent>(onEvent);
  try {
    await invoke<void>("plugin:updater|download_and_install", { onEvent: channel.id, rid });
  } finally {
    channel.close();
  }
}
