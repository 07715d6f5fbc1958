import type { DictionaryTree } from "../types";

// Every area's texts in this language (one chunk of the build).
export const areas = Object.values(
  import.meta.glob<DictionaryTree>("../dictionaries/*/de.ts", { eager: true, import: "de" }),
);
