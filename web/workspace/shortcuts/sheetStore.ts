// Whether the keyboard-shortcut cheat sheet is open.
import { create } from "zustand";

export interface ShortcutSheetState {
  open: boolean;
  openSheet: () => void;
  close: () => void;
  toggle: () => void;
}

export const useShortcutSheetStore = create<ShortcutSheetState>()((set, get) => ({
  open: false,
  openSheet: () => set({ open: true }),
  close: () => set({ open: false }),
  toggle: () => set({ open: !get().open }),
}));
