export { BOOT_STALL_MS, type BootContext, BootScreen, type BootScreenProps } from "./BootScreen";
export { BrandLogo, type BrandLogoSize, BrandMark } from "./Brand";
export { ConfirmDialog, type ConfirmDialogProps } from "./ConfirmDialog";
export { openDialogCount } from "./dialogStack";
export { ErrorRetry, type ErrorRetryProps } from "./ErrorRetry";
export { focusableElements } from "./focus";
export { Modal, type ModalProps, type ModalSize } from "./Modal";
export { NoDataNotice } from "./NoDataNotice";
export { useSingleFlight } from "./useSingleFlight";
