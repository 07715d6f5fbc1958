// The usage event of a changed setting; the sections send it only when the value really changes.
import { analytics } from "../telemetry";

export type SettingKey = "ai_language" | "analytics_enabled" | "briefs";

export function emitSettingChange(key: SettingKey, value: string | boolean): void {
  analytics.emit("settings", "changed", { key, value });
}
