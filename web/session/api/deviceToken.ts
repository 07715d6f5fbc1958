import { API_BASE_URL } from "./config";
import { ApiError } from "./errors";
import { getHttpFetch, X_CLIENT } from "./transport";

const DEVICE_TOKENS_PATH = "/users/me/device-tokens";

/**
 * Removes a push token from the account at sign-out. It may outlive the page (keep-alive) and
 * sends no cookies; one attempt through the resolved transport, outside the limiter.
 */
export async function deleteDeviceTokenRequest(token: string, accessToken: string): Promise<void> {
  const doFetch = await getHttpFetch();
  const response = await doFetch(`${API_BASE_URL}${DEVICE_TOKENS_PATH}`, {
    method: "DELETE",
    headers: {
      "Content-Type": "application/json",
      Authorization: `Bearer ${accessToken}`,
      "X-Client": X_CLIENT,
    },
    body: JSON.stringify({ token }),
    credentials: "omit",
    keepalive: true,
  });
  if (!response.ok) {
    response.body?.cancel().catch(() => {});
    throw new ApiError(response.status, DEVICE_TOKENS_PATH, "DELETE");
  }
}
