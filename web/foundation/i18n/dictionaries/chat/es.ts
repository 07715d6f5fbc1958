import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  chat: {
    welcome: {
      tagline: "Pregunta lo que quieras sobre mercados, activos y tu cartera.",
    },
  },
};
