// The screens before the workspace: the introduction, welcome, sign-in and the first desk.
export { type AuthMode, AuthScreen } from "./AuthScreen";
export { OnboardingFlow } from "./OnboardingFlow";
export {
  INTRO_DONE_KEY,
  INTRO_STEP_KEY,
  isTemplateStepDone,
  readKey,
  TEMPLATE_SHOWN_KEY,
  writeKey,
} from "./storage";
export { TemplatePickerOnboarding } from "./TemplatePickerOnboarding";
export { WelcomeScreen } from "./WelcomeScreen";
