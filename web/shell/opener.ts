// Opens links outside the application: the desktop's browser (or mail program) through the shell's
// opener plugin, or a new window without opener or referrer in the web build.
import { invoke, isNativeShell } from "./invoke";

/** The only schemes the page hands on: the shell's opener scope allows no more than these either. */
const OPENABLE_PROTOCOLS: ReadonlySet<string> = new Set(["http:", "https:", "mailto:"]);

/** The URL in its normal form when it is absolute with an openable scheme, else null. */
export function openableUrl(url: string): string | null {
  let parsed: URL;
  try {
    parsed = new URL(url.trim());
  } catch {
    return null;
  }
  return OPENABLE_PROTOCOLS.has(parsed.protocol) ? parsed.href : null;
}

/** The address when it is an absolute http or https URL, else null: for links the service or a user wrote. */
export function httpUrl(value: unknown): string | null {
  if (typeof value !== "string") return null;
  const target = openableUrl(value);
  return target?.startsWith("http") ? target : null;
}

export class UnopenableUrlError extends Error {
  constructor(url: string) {
    super(`Only http, https and mailto links can be opened: ${url.slice(0, 200)}`);
    this.name = "UnopenableUrlError";
  }
}

function openInNewWindow(url: string): void {
  window.open(url, "_blank", "noopener,noreferrer");
}

/**
 * Opens `url` outside the page. Inside the shell a refusal or failure of the opener falls back to a
 * new window; a URL of any other scheme is refused before anything opens.
 */
export async function openUrl(url: string): Promise<void> {
  const target = openableUrl(url);
  if (target === null) throw new UnopenableUrlError(url);
  if (!isNativeShell()) {
    openInNewWindow(target);
    return;
  }
  try {
    await invoke<void>("plugin:opener|open_url", { url: target });
  } catch {
    openInNewWindow(target);
  }
}
