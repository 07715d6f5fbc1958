// Where the tracker hands its events on besides the service: the product-analytics and the cloud
// analytics wrappers, and the stored attribution that some events carry. Until those modules exist
// the defaults below receive the calls and do nothing.
import type { Metadata } from "./scrub";

export interface ProductAnalyticsMirror {
  /** `setOnce`: person properties that are set only when not set yet. */
  captureProductEvent(event: string, props: Metadata, setOnce?: Metadata): void;
  setProductCaptureEnabled(enabled: boolean): void;
}

export interface CloudAnalyticsMirror {
  logEvent(name: string, params: Metadata): void;
  setCollectionEnabled(enabled: boolean): void;
  /** Crash collection of the mobile builds; no effect on the desktop. */
  setCrashlyticsCollectionEnabled(enabled: boolean): void;
}

export interface AttributionSource {
  /** The stored attribution summary's fields that every "onboarding_" event carries. */
  onboardingFields(): Metadata;
  /** The first-touch properties of "registration_completed", and the person properties set once. */
  registrationProperties(): { properties: Metadata; setOnce: Metadata } | null;
}

export interface TelemetryMirrors {
  product: ProductAnalyticsMirror;
  cloud: CloudAnalyticsMirror;
  attribution: AttributionSource;
}

export const NO_MIRRORS: TelemetryMirrors = {
  product: { captureProductEvent: () => {}, setProductCaptureEnabled: () => {} },
  cloud: { logEvent: () => {}, setCollectionEnabled: () => {}, setCrashlyticsCollectionEnabled: () => {} },
  attribution: { onboardingFields: () => ({}), registrationProperties: () => null },
};
