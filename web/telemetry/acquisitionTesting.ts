// A page for the attribution tests: its own local storage, cookie jar and address.
import type { AcquisitionEnv } from "./acquisition";

/** A page of its own: local storage, a cookie jar that keeps name=value, the address's query. */
export function fakeAcquisitionEnv(search = "", host = "localhost", protocol = "http:") {
  const store = new Map<string, string>();
  const jar = new Map<string, string>();
  const written: string[] = [];
  const page = { search };
  const env: AcquisitionEnv = {
    storage: () => ({
      getItem: (key) => store.get(key) ?? null,
      setItem: (key, value) => void store.set(key, value),
      removeItem: (key) => void store.delete(key),
    }),
    readCookies: () => [...jar].map(([name, value]) => `${name}=${value}`).join("; "),
    writeCookie: (cookie) => {
      written.push(cookie);
      const [pair = ""] = cookie.split(";");
      const at = pair.indexOf("=");
      jar.set(pair.slice(0, at), pair.slice(at + 1));
    },
    search: () => page.search,
    hostName: () => host,
    protocol: () => protocol,
  };
  return { env, store, jar, written, page };
}
