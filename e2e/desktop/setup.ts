// The set-up every desktop e2e file shares: the fixed loopback ports, a stand-in on a fresh data
// folder with the test's account, and the program on its page; `stop` undoes all of it.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { type IngestStub, startIngestStub } from "../../standin/ingest";
import { type ProductAnalyticsStub, startProductAnalyticsStub } from "../../standin/productAnalytics";
import { authServiceFor } from "../../standin/routes/auth";
import type { RouteModule } from "../../standin/routes/index";
import { type Standin, startStandin } from "../../standin/server";
import { acquirePortLock } from "../web/harness";
import { Desktop, type Session } from "./harness";

export interface DesktopRun {
  desktop: Desktop;
  standin: Standin;
  /** Where the page's and the shell's crash reports arrive. */
  ingest: IngestStub;
  /** Where the page's product analytics goes and loads its files from. */
  product: ProductAnalyticsStub;
  /** The stand-in's data folder (accounts, the demo account's password, user data). */
  dataDir: string;
  session: Session;
  stop(): Promise<void>;
}

export interface DesktopRunOptions {
  /** The stand-in's route modules; the registered list by default. */
  routes?: readonly RouteModule[];
  /** An account created on the stand-in before the program starts. */
  account?: { email: string; password: string; name?: string };
  /** Runs after the stand-in started and before the program does (and is undone by `stop`). */
  beforeProgram?: (standin: Standin) => Promise<(() => Promise<void> | void) | undefined>;
  /** The program to start (the build's by default), what it is given after the automation switch,
   * and files to put into its fresh folders first. */
  binary?: string;
  args?: string[];
  prepare?: (folder: string) => void;
}

export async function startDesktopRun(name: string, options: DesktopRunOptions = {}): Promise<DesktopRun> {
  const folder = mkdtempSync(join(tmpdir(), `zuvo-e2e-${name}-`));
  const releasePorts = await acquirePortLock();
  const desktop = new Desktop();
  let standin: Standin | undefined;
  let ingest: IngestStub | undefined;
  let product: ProductAnalyticsStub | undefined;
  let undo: (() => Promise<void> | void) | undefined;
  const stop = async () => {
    await desktop.stop();
    await standin?.close();
    await ingest?.close();
    await product?.close();
    await undo?.();
    releasePorts();
    rmSync(folder, { recursive: true, force: true });
  };
  const dataDir = join(folder, "standin");
  try {
    standin = await startStandin({
      dataDir,
      appConfig: "quiet",
      ...(options.routes ? { routes: options.routes } : {}),
    });
    ingest = await startIngestStub();
    // No desktop run looks at session recordings, which take a share of the page's main thread.
    product = await startProductAnalyticsStub({ quiet: true, recording: false });
    undo = await options.beforeProgram?.(standin);
    const { account } = options;
    if (account)
      authServiceFor(standin.router)?.data.createUser(account.email, account.password, account.name);
    const session = await desktop.start(options.binary, options.prepare, options.args);
    await desktop.waitForPage();
    return { desktop, standin, ingest, product, dataDir, session, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}
