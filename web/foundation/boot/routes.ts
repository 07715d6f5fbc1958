// The page's routes. The terminal has no route of its own; the web build also serves the public
// track-record page and the account-deletion page.

export type AppRoute = "track-record" | "delete-account";

/** The web app's public host and the host of the Android web build. */
export const WEB_APP_HOST = "app.zuvo.example";
export const ANDROID_WEB_HOST = "android.zuvo.example";
export const PUBLIC_WEB_ORIGIN = `https://${WEB_APP_HOST}`;

const APP_HOSTS = new Set([WEB_APP_HOST, ANDROID_WEB_HOST, "localhost", "127.0.0.1"]);

export function appRouteFromPath(path: string): AppRoute | null {
  const trimmed = path.replace(/\/+$/, "") || "/";
  if (trimmed === "/track-record") return "track-record";
  if (trimmed === "/delete-account") return "delete-account";
  return null;
}

export function isAppHost(hostName: string): boolean {
  return APP_HOSTS.has(hostName.toLowerCase().replace(/\.+$/, ""));
}

export type BootView = "terminal" | AppRoute;

/**
 * What the page shows for a route. The delete-account page is shown on the web build, or on one of
 * the app's own hosts in a browser; the desktop program always shows the terminal (its page is
 * served from "localhost" by the shell, which must not turn its paths into routes).
 */
export function bootViewFor(
  route: AppRoute | null,
  where: { isWebBuild: boolean; isNativeShell: boolean; hostName: string },
): BootView {
  if (
    route === "delete-account" &&
    (where.isWebBuild || (!where.isNativeShell && isAppHost(where.hostName)))
  ) {
    return "delete-account";
  }
  if (where.isWebBuild) return route ?? "terminal";
  return "terminal";
}
