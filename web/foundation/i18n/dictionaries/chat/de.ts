import type { DictionaryShape, WithoutPath } from "../../types";
import type { en } from "./en";

// The welcome tagline shows in English in this language.
export const de: WithoutPath<DictionaryShape<typeof en>, "chat.welcome.tagline"> = {
  chat: {
    welcome: {},
  },
};
