// The asset's own research on this browser: the local store, its observations and their feed.
export * from "./feed";
export * from "./feedStore";
export * from "./observations";
export * from "./records";
export * from "./researchFormat";
export * from "./scope";
export * from "./store";
