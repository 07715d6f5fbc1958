// The earnings calendar tab's view state: kept for the page in memory (it outlives closing the tab)
// and never stored.
import { create } from "zustand";

export type CalendarView = "week" | "table";
export type CalendarPeriod = "today" | "this-week" | "next-week";
export type SortColumn = "symbol" | "name" | "date" | "time" | "epsEstimate" | "surprise";
export type SortDirection = "asc" | "desc";

export interface CalendarFilters {
  time: "all" | "bmo" | "amc";
  hasEstimates: boolean;
  search: string;
}

export interface EarningsCalendarState {
  view: CalendarView;
  period: CalendarPeriod;
  sortCol: SortColumn;
  sortDir: SortDirection;
  filters: CalendarFilters;
  /** Monday (0) to Friday (4) of the period's week, or none. */
  selectedDay: number | null;
  selectedSymbols: string[];
  setView: (view: CalendarView) => void;
  setPeriod: (period: CalendarPeriod) => void;
  setSort: (column: SortColumn) => void;
  setFilter: <K extends keyof CalendarFilters>(key: K, value: CalendarFilters[K]) => void;
  clearFilters: () => void;
  selectDay: (day: number | null) => void;
  toggleSymbol: (symbol: string) => void;
  clearSelection: () => void;
}

export const NO_FILTERS: CalendarFilters = { time: "all", hasEstimates: false, search: "" };

const TEXT_COLUMNS: ReadonlySet<SortColumn> = new Set(["symbol", "name", "date"]);

export const createEarningsCalendarStore = () =>
  create<EarningsCalendarState>()((set) => ({
    view: "week",
    period: "this-week",
    sortCol: "epsEstimate",
    sortDir: "desc",
    filters: NO_FILTERS,
    selectedDay: null,
    selectedSymbols: [],
    setView: (view) => set({ view }),
    setPeriod: (period) => set({ period, selectedDay: null }),
    setSort: (column) =>
      set((state) =>
        state.sortCol === column
          ? { sortDir: state.sortDir === "asc" ? "desc" : "asc" }
          : { sortCol: column, sortDir: TEXT_COLUMNS.has(column) ? "asc" : "desc" },
      ),
    setFilter: (key, value) => set((state) => ({ filters: { ...state.filters, [key]: value } })),
    clearFilters: () => set({ filters: NO_FILTERS }),
    selectDay: (selectedDay) => set({ selectedDay }),
    toggleSymbol: (symbol) =>
      set((state) => ({
        selectedSymbols: state.selectedSymbols.includes(symbol)
          ? state.selectedSymbols.filter((s) => s !== symbol)
          : [...state.selectedSymbols, symbol],
      })),
    clearSelection: () => set({ selectedSymbols: [] }),
  }));

export const useEarningsCalendarStore = createEarningsCalendarStore();
