// The app plugin's commands: what the program says about itself.
import { invoke } from "./invoke";

/** The program's version as the shell reports it (any JSON value: the caller checks it). */
export function appVersion(): Promise<unknown> {
  return invoke<unknown>("plugin:app|version");
}
