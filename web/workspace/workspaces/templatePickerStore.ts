// Whether the template picker is open; the palette, the slash action and Settings open it.
import { create } from "zustand";

export interface TemplatePickerState {
  open: boolean;
  openPicker(): void;
  closePicker(): void;
  toggle(): void;
}

export const useTemplatePickerStore = create<TemplatePickerState>()((set) => ({
  open: false,
  openPicker: () => set({ open: true }),
  closePicker: () => set({ open: false }),
  toggle: () => set((state) => ({ open: !state.open })),
}));
