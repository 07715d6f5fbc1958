export {
  HTTP_REASON_PHRASES,
  isPresentableErrorDetail,
  scrubErrorDetail,
  serviceErrorMessage,
} from "./details";
export { ErrorBoundary, type ErrorBoundaryProps } from "./ErrorBoundary";
export { errorMessage } from "./message";
export {
  DATA_VENDOR_PHRASES,
  mentionsDataVendor,
  newsSourceLabel,
  PUBLIC_TOOL_NAMES,
  publicToolName,
  SOURCE_FIELD_NAMES,
  scrubVendorNames,
  stripVendorSourceFields,
  type VendorPhrase,
} from "./vendors";
