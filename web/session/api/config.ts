import { BuildEnv } from "../../foundation/buildEnv";

/** The service API origin of this build (https, no trailing slash). */
export const API_BASE_URL: string = BuildEnv.API_URL;
