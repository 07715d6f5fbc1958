// The page's one notes store, over the service client; it empties itself on sign-out.
import { onAppEvent } from "../../foundation/events";
import { apiClient } from "../../session/api";
import { createAssetNotesApi } from "./api";
import { createAssetNotesStore } from "./store";

export const assetNotesApi = createAssetNotesApi(apiClient);

export const { useAssetNotesStore } = createAssetNotesStore({
  api: assetNotesApi,
  onLogout: (handler) => onAppEvent("zuvo:auth-logout", handler),
});

export { type AssetNote, NOTE_MAX_CHARS } from "./api";
