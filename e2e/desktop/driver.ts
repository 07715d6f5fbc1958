// Helpers over the desktop harness for tests that work through the page like a user: find, click
// and type into elements, sign in through the form, and restart the program on the same folders.
import assert from "node:assert/strict";
import { join } from "node:path";
import { PAST_ONBOARDING_KEYS } from "../pastOnboarding";
import { type Desktop, executable, run, type Session, waitFor } from "./harness";

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

export type ElementRef = Record<typeof ELEMENT, string>;

/** The first element matching `selector` (CSS, or XPath when it starts with "/"), once there is one. */
export function element(session: Session, selector: string, timeoutMs?: number): Promise<ElementRef> {
  const using = selector.startsWith("/") ? "xpath" : "css selector";
  return waitFor(
    `an element ${selector}`,
    async () => {
      const found = await session.call<ElementRef[]>("POST", "/elements", { using, value: selector });
      return found[0];
    },
    timeoutMs,
  );
}

export async function click(session: Session, css: string): Promise<void> {
  const found = await element(session, css);
  await session.call("POST", `/element/${found[ELEMENT]}/click`, {});
}

export async function type(session: Session, css: string, text: string): Promise<void> {
  const found = await element(session, css);
  await session.call("POST", `/element/${found[ELEMENT]}/value`, { text });
}

/**
 * Waits until the element at `xpath` has held its place for half a second: a click while the content
 * above it still arrives lands where the element was. Watched from inside the page, because on a
 * loaded machine each WebDriver call takes seconds and too few of them fit in the wait.
 */
export async function waitForStill(session: Session, xpath: string, what: string): Promise<void> {
  await waitFor(what, async () =>
    (await session.executeAsync<boolean>(
      `const [xpath, done] = arguments;
       const top = () => {
         let y = 0;
         for (let n = document.evaluate(xpath, document, null, 9, null).singleNodeValue; n; n = n.offsetParent) y += n.offsetTop;
         return y;
       };
       const start = performance.now();
       let last = top();
       let since = start;
       const timer = setInterval(() => {
         const now = performance.now();
         const y = top();
         if (y !== last) [last, since] = [y, now];
         const still = now - since >= 500;
         if (!still && now - start < 5000) return;
         clearInterval(timer);
         done(still);
       }, 50);`,
      [xpath],
    ))
      ? true
      : undefined,
  );
}

/** The element's box in page coordinates (CSS pixels). */
export function rectOf(
  session: Session,
  css: string,
): Promise<{ x: number; y: number; width: number; height: number }> {
  return session.execute(
    `const r = document.querySelector(arguments[0]).getBoundingClientRect();
     return { x: r.x, y: r.y, width: r.width, height: r.height };`,
    [css],
  );
}

/** Asks `question` in the chat rail's composer, sent with Enter. */
export async function askInChat(session: Session, question: string): Promise<void> {
  await type(session, "[data-testid='chat-panel'] [data-testid='chat-input']", `${question}\uE007`);
}

/** Any of the screens a signed-out user may see first. */
export const SIGNED_OUT_SCREEN =
  "[data-testid='onboarding-flow'], [data-testid='welcome-screen'], [data-testid='sign-in-screen']";

/**
 * From whichever signed-out screen shows to the login form, on a device that from now on counts as
 * past its introduction, first desk and welcome tour.
 */
export async function openSignIn(session: Session): Promise<boolean> {
  await element(session, SIGNED_OUT_SCREEN);
  // The page read the tour's key when it started: if it was missing then, the welcome tour still
  // starts once after this sign-in, and the caller closes it.
  const written = await session.execute<boolean>(
    `let missing = false;
     for (const [key, value] of Object.entries(arguments[0])) {
       if (localStorage.getItem(key) !== value) {
         localStorage.setItem(key, value);
         missing = true;
       }
     }
     return missing;`,
    [PAST_ONBOARDING_KEYS],
  );
  const shown = await session.execute<string>(
    `const screen = document.querySelector(arguments[0]);
     return screen.dataset.testid === "sign-in-screen" ? "auth:" + screen.dataset.mode : screen.dataset.testid;`,
    [SIGNED_OUT_SCREEN],
  );
  if (shown === "onboarding-flow") {
    await click(session, "[data-testid='onboarding-skip']");
    await click(session, "[data-testid='register-to-login']");
  } else if (shown === "welcome-screen") {
    await click(session, "[data-testid='welcome-sign-in']");
  } else if (shown === "auth:register") {
    await click(session, "[data-testid='register-to-login']");
  }
  await element(session, "[data-testid='sign-in-screen'][data-mode='login']");
  return written;
}

/** Signs in through the e-mail form of the signed-out screen and waits for the workspace. */
export async function signInThroughForm(session: Session, email: string, password: string): Promise<void> {
  const tourPending = await openSignIn(session);
  await click(session, "[data-testid='login-email-option']");
  await type(session, "[data-testid='login-form'] input[name='email']", email);
  await type(session, "[data-testid='login-form'] input[name='password']", password);
  await click(session, "[data-testid='login-submit']");
  await element(session, "[data-testid='workspace-frame']");
  if (tourPending) await closeWelcomeTour(session);
}

/** Closes the welcome tour that starts over the workspace after a sign-in `openSignIn` said was pending. */
export async function closeWelcomeTour(session: Session): Promise<void> {
  await click(session, "[data-testid='tour-close']");
  await waitFor("the tour to close", async () =>
    (await session.execute<boolean>("return !document.querySelector(\"[data-testid='tour-card']\");"))
      ? true
      : undefined,
  );
}

/** Resolves once the program has ended: its single-instance lock is free again. */
export async function programEnded(desktop: Desktop, what = "the program to end"): Promise<void> {
  const lock = join(desktop.env.env.XDG_RUNTIME_DIR ?? "", "com.zuvo.terminal-sim");
  await waitFor(what, async () => {
    const probe = await run("flock", ["-n", lock, "true"], desktop.env.env);
    return probe.code === 0 ? true : undefined;
  });
}

/**
 * Ends the program (the driver closes it with the session) and starts it again under the same
 * driver, so with the same display, XDG folders and session bus. `whileOff` runs once the old copy
 * has ended and before the new one starts.
 */
export async function restartProgram(
  desktop: Desktop,
  { binary = executable, whileOff }: { binary?: string; whileOff?: () => void | Promise<void> } = {},
): Promise<Session> {
  const old = desktop.session;
  if (!old) throw new Error("no program to restart");
  await fetch(`${old.base}/session/${old.id}`, { method: "DELETE" });
  desktop.session = undefined;
  // A new copy started before the old one ended would hand its start to the old one and exit.
  await programEnded(desktop, "the old copy to end");
  await whileOff?.();
  const session = await desktop.newSession(binary);
  await desktop.waitForPage();
  return session;
}

/** Restarts the program and signs in again when the restart did not keep the session. */
export async function restartSignedIn(desktop: Desktop, email: string, password: string): Promise<Session> {
  const session = await restartProgram(desktop);
  // Without a Secret Service the session is kept in memory only: then sign in again.
  const screen = await waitFor(
    "the first screen after the restart",
    async () =>
      (await session.execute<string | null>(
        `return document.querySelector("[data-testid='workspace-frame']") ? "workspace"
           : document.querySelector(arguments[0]) ? "sign-in" : null;`,
        [SIGNED_OUT_SCREEN],
      )) ?? undefined,
  );
  if (screen === "sign-in") await signInThroughForm(session, email, password);
  return session;
}

/** Runs xdotool on the program's display; fails the test when it does. */
export async function xdotool(desktop: Desktop, ...args: string[]): Promise<string> {
  const result = await run("xdotool", args, desktop.env.env);
  assert.equal(result.code, 0, `xdotool ${args.join(" ")}: ${result.stderr}`);
  return result.stdout;
}

/** The X id of the program's visible main window, once it is mapped. */
export function programWindow(desktop: Desktop): Promise<string> {
  return waitFor("the program's window", async () => {
    const found = await run(
      "xdotool",
      ["search", "--onlyvisible", "--name", "^Zuvo Terminal$"],
      desktop.env.env,
    );
    return found.stdout.trim().split("\n").filter(Boolean)[0];
  });
}

/** How many pixels of each of the given colours ("#rrggbb") the canvases under a selector hold. */
export function colourPixels<K extends string>(
  session: Session,
  canvases: string,
  colours: Record<K, string>,
): Promise<Record<K, number>> {
  return session.execute<Record<K, number>>(
    `const wanted = Object.entries(arguments[1]).map(([name, hex]) =>
       [name, parseInt(hex.slice(1, 3), 16), parseInt(hex.slice(3, 5), 16), parseInt(hex.slice(5, 7), 16)]);
     const counts = Object.fromEntries(wanted.map(([name]) => [name, 0]));
     for (const canvas of document.querySelectorAll(arguments[0])) {
       const context = canvas.getContext("2d");
       if (!context || canvas.width === 0 || canvas.height === 0) continue;
       const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
       for (let i = 0; i < data.length; i += 4)
         for (const [name, r, g, b] of wanted)
           if (data[i] === r && data[i + 1] === g && data[i + 2] === b) counts[name]++;
     }
     return counts;`,
    [canvases, colours],
  );
}

/** The pixels in the chart's up and down candle colours on the canvases under a selector. */
export function candlePixels(session: Session, canvases: string): Promise<{ up: number; down: number }> {
  return colourPixels(session, canvases, { up: "#22c55e", down: "#ef4444" });
}
