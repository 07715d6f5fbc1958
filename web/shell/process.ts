// The process plugin's commands: the program restarting itself.
import { invoke } from "./invoke";

/** Restarts the program (the installed executable, fresh); settles only when that failed. */
export function restartProgram(): Promise<void> {
  return invoke<void>("plugin:process|restart");
}
