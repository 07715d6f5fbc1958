// The posture flags the frame is laid out by: touch mode, phone overlay, dual-screen, the web
// build's columns and its compact layout. In the desktop program every one of them is false.
import { useDualScreen, usePhoneOverlay } from "../../foundation/device";
import { IS_MOBILE, IS_WEB_BUILD } from "../../foundation/platform";
import { useLayoutStore } from "../layout/useLayoutStore";

export interface RailPosture {
  dualScreen: boolean;
  phoneOverlay: boolean;
  compactWeb: boolean;
  webColumns: boolean;
  touch: boolean;
}

export function railPosture(flags: {
  webBuild: boolean;
  mobile: boolean;
  dualScreen: boolean;
  phoneOverlay: boolean;
  compact: boolean;
}): RailPosture {
  return {
    dualScreen: flags.dualScreen,
    phoneOverlay: flags.phoneOverlay,
    compactWeb: flags.webBuild && flags.compact,
    webColumns: flags.webBuild && !flags.dualScreen && !flags.phoneOverlay,
    touch: flags.mobile || flags.dualScreen,
  };
}

export function useRailPosture(): RailPosture {
  const dualScreen = useDualScreen();
  const phoneOverlay = usePhoneOverlay();
  const compact = useLayoutStore((s) => s.compactWebState !== null);
  return railPosture({ webBuild: IS_WEB_BUILD, mobile: IS_MOBILE, dualScreen, phoneOverlay, compact });
}
