// The card's brief: loaded at mount, when the sign-in changes and on refresh (only the newest load
// writes), switched on, generated now, and generated once by itself when it is on and empty.
import { useCallback, useEffect, useRef, useState } from "react";
import { networkErrorMessage } from "../../foundation/connectivity";
import type { TranslateFn } from "../../foundation/i18n";
import { ApiError, isAbortError, OfflineError } from "../../session/api";
import type { BriefApi } from "./api";
import {
  type Brief,
  type BriefConfig,
  enableBody,
  isBriefOn,
  normaliseBrief,
  parseBriefConfig,
} from "./brief";

export interface MorningBriefState {
  loading: boolean;
  error: string | null;
  brief: Brief | null;
  config: BriefConfig | null;
  emptyWatchlist: boolean;
}

const START: MorningBriefState = {
  loading: false,
  error: null,
  brief: null,
  config: null,
  emptyWatchlist: false,
};

export function briefErrorText(error: unknown, t: TranslateFn): string {
  if (error instanceof OfflineError) return networkErrorMessage(false);
  if (error instanceof ApiError) {
    if (error.status === 401) return t("morningBrief.error.sessionExpired");
    if (error.status === 400) return t("morningBrief.error.needWatchlist");
    if (error.status === 403) return t("morningBrief.error.notAvailable");
  }
  return networkErrorMessage();
}

export function useMorningBrief(options: {
  api: BriefApi;
  /** Who is signed in; null when no one is: nothing is requested then. */
  account: string | null;
  t: TranslateFn;
  uiLocale: string;
}) {
  const { api, account, t, uiLocale } = options;
  const [state, setState] = useState<MorningBriefState>(START);
  const latest = useRef(0);
  const generatedOnce = useRef(false);
  const texts = useRef({ t, uiLocale, api });
  texts.current = { t, uiLocale, api };

  const load = useCallback(async () => {
    const seq = ++latest.current;
    const current = () => seq === latest.current;
    const { api, t } = texts.current;
    setState((s) => ({ ...s, loading: true, error: null }));
    let brief: Brief;
    try {
      brief = normaliseBrief(await api.latest());
    } catch (error) {
      if (!current() || isAbortError(error)) return;
      setState((s) => ({ ...s, loading: false, brief: null, error: briefErrorText(error, t) }));
      return;
    }
    if (!current()) return;
    let config: BriefConfig | null = null;
    try {
      config = parseBriefConfig(await api.config());
    } catch {
      // The brief shows without its configuration; the last one read stays.
    }
    if (!current()) return;
    setState((s) => ({ ...s, loading: false, brief, config: config ?? s.config }));
  }, []);

  const generate = useCallback(async () => {
    const { api, t } = texts.current;
    const seq = latest.current;
    try {
      const answer = await api.generate();
      if (answer.reason === "empty_watchlist") setState((s) => ({ ...s, emptyWatchlist: true }));
    } catch (error) {
      if (isAbortError(error) || seq !== latest.current) return;
      setState((s) => ({ ...s, error: briefErrorText(error, t) }));
      return;
    }
    await load();
  }, [load]);

  const enable = useCallback(
    async (config: BriefConfig | null) => {
      const { api, t, uiLocale } = texts.current;
      try {
        await api.config(enableBody(config, uiLocale));
      } catch (error) {
        if (isAbortError(error)) return;
        setState((s) => ({ ...s, error: briefErrorText(error, t) }));
        return;
      }
      await load();
    },
    [load],
  );

  useEffect(() => {
    if (account === null) {
      latest.current++;
      setState(START);
      return;
    }
    void load();
    return () => {
      // A load that is still out when the account changes or the card goes writes nothing.
      latest.current++;
    };
  }, [account, load]);

  useEffect(() => {
    if (generatedOnce.current || !state.brief?.empty || !isBriefOn(state.config)) return;
    generatedOnce.current = true;
    void generate();
  }, [state.brief, state.config, generate]);

  return { state, refresh: load, generate, enable: () => enable(state.config) };
}
