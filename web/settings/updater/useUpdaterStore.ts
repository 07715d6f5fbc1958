// The page's one update flow, wired to the native updater, the process plugin and crash reporting.
import { IS_MS_STORE_BUILD } from "../../foundation/platform";
import { isNativeShell } from "../../shell/invoke";
import { restartProgram } from "../../shell/process";
import { checkUpdate, downloadAndInstallUpdate } from "../../shell/updater";
import { reportError } from "../../telemetry/errorReports";
import { createUpdaterStore } from "./store";

/** The page's update flow. */
export const useUpdaterStore = createUpdaterStore({
  canUpdate: () => !IS_MS_STORE_BUILD && isNativeShell(),
  check: checkUpdate,
  downloadAndInstall: downloadAndInstallUpdate,
  restart: restartProgram,
  reportError,
});
