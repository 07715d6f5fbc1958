/**
 * Loads every language's texts into the i18n module as the test sees it now: after
 * `vi.resetModules()`, into the fresh one. The page loads a language only when it needs it.
 */
export async function loadAllDictionaries(): Promise<void> {
  const { loadDictionary } = await import("../foundation/i18n/dictionaries");
  const { UI_LOCALES } = await import("../foundation/i18n/types");
  await Promise.all(UI_LOCALES.map(loadDictionary));
}
