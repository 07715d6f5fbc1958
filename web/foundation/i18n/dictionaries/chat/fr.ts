import type { DictionaryShape, WithoutPath } from "../../types";
import type { en } from "./en";

// The welcome tagline shows in English in this language.
export const fr: WithoutPath<DictionaryShape<typeof en>, "chat.welcome.tagline"> = {
  chat: {
    welcome: {},
  },
};
