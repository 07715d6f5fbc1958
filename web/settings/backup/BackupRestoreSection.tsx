// "Backup & Restore": export the local setup to a file, and restore one after a preview with a
// choice of sections and mode. Memory facts go back to the service only when confirmed twice.
import { type ChangeEvent, useEffect, useRef, useState } from "react";
import { downloadFile } from "../../foundation/download";
import { errorMessage } from "../../foundation/errors";
import { formatDateTimeFull } from "../../foundation/format/time";
import { type TranslateFn, useT } from "../../foundation/i18n";
import { Modal } from "../../foundation/ui";
import {
  applyConfigBackup,
  backupFileName,
  buildConfigBackup,
  type ConfigBackup,
  ConfigBackupParseError,
  DEFAULT_SECTION_SWITCHES,
  exportedItemCount,
  parseConfigBackup,
  previewSections,
  type RestoreEntry,
  type RestoreMode,
  type RestoreResult,
  type SectionKey,
  type SectionSwitches,
  serializeConfigBackup,
} from "./configBackup";
import { readFileText } from "./files";
import { createPageBackupSinks, pageBackupSources } from "./pageBackup";

export const EXPORT_STATUS_MS = 6_000;

/** The sections whose preview label starts with their count. */
const COUNTED: ReadonlySet<SectionKey> = new Set([
  "workspaces",
  "dashboardPins",
  "watchlistSymbols",
  "openTabs",
  "memoryFacts",
]);

function parseErrorText(error: unknown, t: TranslateFn): string {
  if (error instanceof ConfigBackupParseError) {
    if (error.reason === "unsupported_version") return t("backup.import.unsupportedVersion");
    if (error.reason === "invalid_json") return t("backup.import.invalidJson");
    return t("backup.import.missingRequired");
  }
  return error instanceof Error && error.message !== "" ? error.message : t("backup.import.unreadable");
}

function resultLine(entry: RestoreEntry, t: TranslateFn): string {
  const label = t(`backup.section.${entry.key}`);
  let line = entry.skipped ? `${label} ${t("backup.result.skipped")}` : `${label} +${entry.count}`;
  if (entry.skipReason === "memory_not_importable") line += ` (${t("backup.result.noHook")})`;
  if (entry.skipReason === "memory_failed") line += ` (${t("backup.result.serverError")})`;
  const detail = entry.memoryDetail;
  if (detail) {
    const parts = [
      ...(detail.duplicate > 0 ? [t("backup.result.duplicates", { count: String(detail.duplicate) })] : []),
      ...(detail.malformed > 0 ? [t("backup.result.malformed", { count: String(detail.malformed) })] : []),
    ];
    if (parts.length > 0) line += ` (${parts.join(", ")})`;
  }
  return line;
}

const CARD = "flex flex-col gap-2 rounded-lg border border-zinc-800 bg-zinc-950 p-4";
const BUTTON =
  "self-start rounded border border-zinc-700 px-3 py-1.5 text-sm text-zinc-100 hover:bg-zinc-800 disabled:opacity-50";

export function BackupRestoreSection() {
  const t = useT();
  const [includeMemory, setIncludeMemory] = useState(false);
  const [exporting, setExporting] = useState(false);
  const [status, setStatus] = useState<string | null>(null);
  const [backup, setBackup] = useState<ConfigBackup | null>(null);
  const [switches, setSwitches] = useState<SectionSwitches>({ ...DEFAULT_SECTION_SWITCHES });
  const [mode, setMode] = useState<RestoreMode>("merge");
  const [confirmMemory, setConfirmMemory] = useState(false);
  const [applying, setApplying] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [result, setResult] = useState<RestoreResult | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (status === null) return;
    const timer = setTimeout(() => setStatus(null), EXPORT_STATUS_MS);
    return () => clearTimeout(timer);
  }, [status]);

  const exportToFile = async () => {
    setExporting(true);
    try {
      const built = await buildConfigBackup(pageBackupSources(includeMemory));
      const blob = new Blob([serializeConfigBackup(built)], { type: "application/json" });
      downloadFile(blob, backupFileName(new Date()));
      const { items, memory } = exportedItemCount(built.sections);
      const line = t(items === 1 ? "backup.export.doneOne" : "backup.export.doneOther", {
        count: String(items),
      });
      setStatus(memory > 0 ? `${line} ${t("backup.export.doneMemory", { count: String(memory) })}` : line);
    } catch (e) {
      setStatus(t("backup.export.failed", { message: errorMessage(e, "") }));
    } finally {
      setExporting(false);
    }
  };

  const chooseFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Cleared so that choosing the same file again is a change too.
    event.target.value = "";
    if (!file) return;
    setResult(null);
    try {
      const parsed = parseConfigBackup(await readFileText(file));
      setSwitches({ ...DEFAULT_SECTION_SWITCHES });
      setMode("merge");
      setConfirmMemory(false);
      setError(null);
      setBackup(parsed);
    } catch (e) {
      setBackup(null);
      setError(parseErrorText(e, t));
    }
  };

  const close = () => {
    setBackup(null);
    setError(null);
    setResult(null);
  };

  const apply = async () => {
    if (!backup) return;
    setApplying(true);
    setError(null);
    try {
      const applied = await applyConfigBackup(backup, createPageBackupSinks(), {
        mode,
        sections: switches,
        includeMemory: confirmMemory,
      });
      setBackup(null);
      setResult(applied);
    } catch (e) {
      setError(errorMessage(e, t("backup.preview.applyFailed")));
    } finally {
      setApplying(false);
    }
  };

  const sections = backup ? previewSections(backup.sections) : [];
  const hasMemory = sections.some((s) => s.key === "memoryFacts");

  return (
    <section data-testid="settings-backup" className="flex flex-col gap-3">
      <h3 className="text-sm font-semibold text-zinc-100">{t("backup.heading")}</h3>
      <p className="text-xs text-zinc-400">{t("backup.intro")}</p>
      <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
        <div className={CARD} data-testid="backup-export">
          <h4 className="text-sm font-medium text-zinc-100">{t("backup.export.title")}</h4>
          <p className="text-xs text-zinc-400">{t("backup.export.text")}</p>
          <p className="text-xs text-amber-200">
            <strong>{t("backup.export.privateLead")}</strong> {t("backup.export.privateText")}
          </p>
          <label className="flex items-center gap-2 text-xs text-zinc-300">
            <input
              type="checkbox"
              checked={includeMemory}
              onChange={(e) => setIncludeMemory(e.target.checked)}
            />
            <span>
              {t("backup.export.includeMemory")}{" "}
              <span className="text-amber-300">{t("backup.export.sensitive")}</span>
            </span>
          </label>
          <button type="button" className={BUTTON} disabled={exporting} onClick={() => void exportToFile()}>
            {exporting ? t("backup.export.busy") : t("backup.export.button")}
          </button>
          {status !== null ? <output className="text-xs text-zinc-300">{status}</output> : null}
        </div>
        <div className={CARD} data-testid="backup-import">
          <h4 className="text-sm font-medium text-zinc-100">{t("backup.import.title")}</h4>
          <p className="text-xs text-zinc-400">{t("backup.import.text")}</p>
          <input
            ref={fileInput}
            type="file"
            accept="application/json,.json"
            aria-label={t("backup.import.fileLabel")}
            data-testid="backup-file-input"
            className="hidden"
            onChange={(e) => void chooseFile(e)}
          />
          <button type="button" className={BUTTON} onClick={() => fileInput.current?.click()}>
            {t("backup.import.choose")}
          </button>
          {error !== null && backup === null ? (
            <p role="alert" className="text-xs text-red-400">
              {error}
            </p>
          ) : null}
        </div>
      </div>

      <Modal
        open={backup !== null}
        onClose={close}
        title={t("backup.preview.title")}
        size="sm"
        testId="backup-preview"
      >
        {backup ? (
          <div className="flex flex-col gap-3 p-4 text-sm text-zinc-200">
            <p>
              {t("backup.preview.created", { time: formatDateTimeFull(backup.exportedAt) })}
              {backup.appVersion !== undefined
                ? ` ${t("backup.preview.fromVersion", { version: backup.appVersion })}`
                : ""}
              .
            </p>
            {hasMemory ? (
              <p
                role="note"
                className="rounded border border-amber-700 bg-amber-950/40 p-2 text-xs text-amber-200"
              >
                <strong>{t("backup.preview.memoryWarning")}</strong> {t("backup.preview.memoryWarningText")}
              </p>
            ) : null}
            <fieldset className="flex flex-col gap-1">
              <legend className="text-xs font-semibold text-zinc-400">{t("backup.preview.mode")}</legend>
              {(["merge", "replace"] as const).map((value) => (
                <label key={value} className="flex items-center gap-2">
                  <input
                    type="radio"
                    name="backup-mode"
                    value={value}
                    checked={mode === value}
                    onChange={() => setMode(value)}
                  />
                  <span>{t(`backup.preview.${value}`)}</span>
                  <span className="text-xs text-zinc-500">{t(`backup.preview.${value}Hint`)}</span>
                </label>
              ))}
            </fieldset>
            <fieldset className="flex flex-col gap-1">
              <legend className="text-xs font-semibold text-zinc-400">{t("backup.preview.sections")}</legend>
              {sections.map(({ key, count }) => (
                <label key={key} className="flex items-center gap-2">
                  <input
                    type="checkbox"
                    checked={switches[key]}
                    onChange={(e) => setSwitches((was) => ({ ...was, [key]: e.target.checked }))}
                  />
                  <span>
                    {COUNTED.has(key) ? `${count} ` : ""}
                    {t(`backup.section.${key}`)}
                    {key === "memoryFacts" ? ` (${t("backup.preview.requiresConfirm")})` : ""}
                  </span>
                </label>
              ))}
            </fieldset>
            {hasMemory && switches.memoryFacts ? (
              <label className="flex items-start gap-2 text-xs text-amber-200">
                <input
                  type="checkbox"
                  checked={confirmMemory}
                  onChange={(e) => setConfirmMemory(e.target.checked)}
                />
                <span>{t("backup.preview.confirmMemory")}</span>
              </label>
            ) : null}
            {mode === "replace" ? (
              <p role="note" className="text-xs text-red-300">
                {t("backup.preview.replaceWarnBefore")}{" "}
                <em className="font-semibold">{t("backup.preview.discard")}</em>{" "}
                {t("backup.preview.replaceWarnAfter")}
              </p>
            ) : null}
            {error !== null ? (
              <p role="alert" className="text-xs text-red-400">
                {error}
              </p>
            ) : null}
            <div className="flex justify-end gap-2">
              <button type="button" className={BUTTON} onClick={close}>
                {t("backup.preview.cancel")}
              </button>
              <button
                type="button"
                className="rounded bg-sky-600 px-3 py-1.5 text-sm text-white hover:bg-sky-500 disabled:opacity-50"
                disabled={applying}
                onClick={() => void apply()}
              >
                {t("backup.preview.apply")}
              </button>
            </div>
          </div>
        ) : null}
      </Modal>

      <Modal
        open={result !== null}
        onClose={close}
        title={
          result?.rolledBack
            ? t("backup.result.rolledBack")
            : t(result?.totalApplied === 1 ? "backup.result.importedOne" : "backup.result.importedOther", {
                count: String(result?.totalApplied ?? 0),
              })
        }
        size="sm"
        testId="backup-result"
      >
        {result ? (
          <div className="flex flex-col gap-3 p-4 text-sm text-zinc-200">
            {result.rolledBack ? (
              <div role="alert" className="flex flex-col gap-1 text-xs text-red-300">
                <p>{t("backup.result.noChanges")}</p>
                <p>
                  {result.rolledBack.reason === "quota_exceeded"
                    ? t("backup.result.tooLarge")
                    : t("backup.result.setterFailed")}
                </p>
                <p>{`${result.rolledBack.failedSection}: ${result.rolledBack.message}`}</p>
              </div>
            ) : null}
            <ul className="flex flex-col gap-0.5 text-xs" data-testid="backup-result-lines">
              {result.sections.map((entry) => (
                <li key={entry.key}>{resultLine(entry, t)}</li>
              ))}
            </ul>
            {result.rolledBack ? null : <p className="text-xs text-zinc-400">{t("backup.result.reload")}</p>}
            <button type="button" className={`${BUTTON} self-end`} onClick={close}>
              {t("backup.result.done")}
            </button>
          </div>
        ) : null}
      </Modal>
    </section>
  );
}
