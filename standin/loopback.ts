// Listening on "localhost" the way a browser or curl reaches it: 127.0.0.1 and, where the machine
// has IPv6 loopback, ::1 on the same port.
import type { AddressInfo, Server } from "node:net";

export interface LoopbackListener {
  port: number;
  close(): Promise<void>;
}

function listen(server: Server, host: string, port: number): Promise<void> {
  return new Promise((resolveListen, reject) => {
    server.once("error", reject);
    server.listen({ host, port }, () => {
      server.off("error", reject);
      resolveListen();
    });
  });
}

function closeServers(servers: Server[]): Promise<void> {
  return Promise.all(
    servers.map(
      (server) =>
        new Promise<void>((done) => {
          server.close(() => done());
          (server as Server & { closeAllConnections?: () => void }).closeAllConnections?.();
        }),
    ),
  ).then(() => undefined);
}

/**
 * Listens with a fresh server from `make` on 127.0.0.1 (port 0 picks one), then on ::1 at the same
 * port. A machine without IPv6 loopback is fine; anything else already answering on ::1 there is
 * an error, since "localhost" could then reach it instead of us.
 */
export async function listenOnLoopback(make: () => Server, port: number): Promise<LoopbackListener> {
  const servers: Server[] = [];
  const first = make();
  await listen(first, "127.0.0.1", port);
  servers.push(first);
  const chosen = (first.address() as AddressInfo).port;
  const second = make();
  try {
    await listen(second, "::1", chosen);
    servers.push(second);
  } catch (error) {
    const code = (error as NodeJS.ErrnoException).code;
    if (code !== "EADDRNOTAVAIL" && code !== "EAFNOSUPPORT") {
      await closeServers(servers);
      throw error;
    }
  }
  return { port: chosen, close: () => closeServers(servers) };
}
