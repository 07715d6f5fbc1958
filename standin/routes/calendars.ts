// The stand-in's dashboard calendars and macro overview (calendarData.ts), dated from its today.
import type { Router } from "../router";
import {
  dividendCalendar,
  economicCalendar,
  fomcSchedule,
  ipoCalendar,
  macroDashboard,
} from "./calendarData";

export function register(router: Router): void {
  const routes: readonly (readonly [string, (now: number) => unknown])[] = [
    ["/macro/dashboard", macroDashboard],
    ["/dashboard/fomc-schedule", fomcSchedule],
    ["/dashboard/economic-calendar", economicCalendar],
    ["/dashboard/ipos", ipoCalendar],
    ["/dashboard/dividends", dividendCalendar],
  ];
  for (const [path, answer] of routes)
    router.get(path, (context) => context.sendJson(200, answer(Date.now())));
}
