// What a device holds once its introduction, first desk and welcome tour are behind it. End-to-end
// tests of other features start from there; the onboarding tests start from a device without it.
export const PAST_ONBOARDING_KEYS: Readonly<Record<string, string>> = {
  "zuvo-v3-tour-completed": "1",
  "zuvo:onboarding-template-shown": "1",
  "zuvo:tour:welcome:v1": "done",
};
