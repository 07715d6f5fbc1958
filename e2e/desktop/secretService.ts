// A private session bus with its own unlocked keyring, so the program's store finds a Secret
// Service without a desktop session or a prompt. The keyring daemon ends with its bus.
import { type ChildProcess, spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { run, waitFor } from "./harness";

export interface SecretService {
  /** The bus address; programs started with it in DBUS_SESSION_BUS_ADDRESS find the keyring. */
  address: string;
  /** Stops the keyring daemon where it is (an unlock prompt nobody answers), until `thaw`. */
  freeze(): Promise<void>;
  thaw(): void;
  stop(): Promise<void>;
}

/** The process that owns the Secret Service name on the bus at `address`. */
async function secretServicePid(address: string): Promise<number> {
  const asked = await run(
    "dbus-send",
    [
      `--bus=${address}`,
      "--print-reply",
      "--dest=org.freedesktop.DBus",
      "/org/freedesktop/DBus",
      "org.freedesktop.DBus.GetConnectionUnixProcessID",
      "string:org.freedesktop.secrets",
    ],
    process.env,
  );
  const pid = Number(/uint32\s+(\d+)/.exec(asked.stdout)?.[1]);
  if (asked.code !== 0 || !Number.isInteger(pid) || pid <= 0)
    throw new Error(`no Secret Service on the bus: ${asked.stderr || asked.stdout}`);
  return pid;
}

export async function startSecretService(): Promise<SecretService> {
  const folder = mkdtempSync(join(tmpdir(), "zuvo-e2e-keyring-"));
  const runtime = join(folder, "runtime");
  mkdirSync(runtime, { mode: 0o700 });
  const requested = `unix:path=${join(folder, "bus")}`;
  const bus: ChildProcess = spawn(
    "dbus-daemon",
    ["--session", "--nofork", "--nopidfile", `--address=${requested}`, "--print-address=1"],
    { stdio: ["ignore", "pipe", "ignore"] },
  );
  let printed = "";
  bus.stdout?.on("data", (chunk: Buffer) => {
    printed += chunk.toString();
  });
  const stop = async () => {
    if (bus.exitCode === null && bus.signalCode === null) {
      await new Promise<void>((done) => {
        bus.once("exit", () => done());
        bus.kill("SIGTERM");
      });
    }
    rmSync(folder, { recursive: true, force: true });
  };
  try {
    const address = await waitFor("the session bus", async () => printed.split("\n")[0]?.trim() || undefined);
    const env: NodeJS.ProcessEnv = {
      ...process.env,
      DBUS_SESSION_BUS_ADDRESS: address,
      XDG_RUNTIME_DIR: runtime,
      HOME: folder,
      XDG_DATA_HOME: join(folder, "data"),
    };
    const login = await new Promise<number | null>((done, fail) => {
      const child = spawn("gnome-keyring-daemon", ["--daemonize", "--login"], {
        env,
        stdio: ["pipe", "ignore", "ignore"],
      });
      child.on("error", fail);
      child.on("exit", done);
      child.stdin?.end("e2e-keyring");
    });
    if (login !== 0) throw new Error(`gnome-keyring-daemon --login exited with ${login}`);
    const started = await run("gnome-keyring-daemon", ["--start", "--components=secrets"], env);
    if (started.code !== 0) throw new Error(`gnome-keyring-daemon --start: ${started.stderr}`);
    let frozen: number | null = null;
    const thaw = () => {
      if (frozen !== null) process.kill(frozen, "SIGCONT");
      frozen = null;
    };
    const freeze = async () => {
      frozen = await secretServicePid(address);
      process.kill(frozen, "SIGSTOP");
    };
    return {
      address,
      freeze,
      thaw,
      stop: async () => {
        thaw();
        await stop();
      },
    };
  } catch (error) {
    await stop();
    throw error;
  }
}
