// A notification server of the test's own on a private session bus (with a Secret Service on it):
// it records every call that reaches it, one JSON line each.
import { type ChildProcess, spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { repoRoot, waitFor } from "./harness";
import { startSecretService } from "./secretService";

const RECORDER = join(repoRoot, "build/shell/plugins/notification/tests/zuvo_fake_notification_server");

export interface RecordedCall {
  method: string;
  appName?: string;
  summary?: string;
  body?: string;
  actions?: string[];
  icon?: string;
}

export interface NotificationRecorder {
  /** Every recorded line, as written. */
  lines(): string[];
  /** The Notify calls. */
  notifies(): RecordedCall[];
  stop(): Promise<void>;
}

/** Starts the recorder and points this process's session bus at it, for the driver and the program. */
export async function startNotificationRecorder(): Promise<NotificationRecorder> {
  if (!existsSync(RECORDER)) throw new Error(`no notification recorder at ${RECORDER}: run make native`);
  const folder = mkdtempSync(join(tmpdir(), "zuvo-e2e-notifications-"));
  const record = join(folder, "notifications.jsonl");
  const secrets = await startSecretService();
  const busBefore = process.env.DBUS_SESSION_BUS_ADDRESS;
  // The harness hands its own environment to the driver, and the driver to the program.
  process.env.DBUS_SESSION_BUS_ADDRESS = secrets.address;
  const recorder: ChildProcess = spawn(RECORDER, ["--record", record, "--capabilities", "body,body-markup"], {
    env: process.env,
    stdio: ["ignore", "pipe", "inherit"],
  });
  const stop = async () => {
    recorder.kill("SIGTERM");
    await secrets.stop();
    if (busBefore === undefined) delete process.env.DBUS_SESSION_BUS_ADDRESS;
    else process.env.DBUS_SESSION_BUS_ADDRESS = busBefore;
    rmSync(folder, { recursive: true, force: true });
  };
  const lines = () => (existsSync(record) ? readFileSync(record, "utf8").split("\n").filter(Boolean) : []);
  try {
    let printed = "";
    recorder.stdout?.on("data", (chunk: Buffer) => {
      printed += chunk.toString();
    });
    await waitFor("the notification recorder", async () => (printed.includes("ready") ? true : undefined));
  } catch (error) {
    await stop();
    throw error;
  }
  return {
    lines,
    notifies: () =>
      lines()
        .map((line) => JSON.parse(line) as RecordedCall)
        .filter((entry) => entry.method === "Notify"),
    stop,
  };
}
