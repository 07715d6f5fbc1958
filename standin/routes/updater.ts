// The update feed: GET /updater/latest answers 204 (nothing newer) or the release entry of the
// offered package, GET /updater/packages/:version its bytes. A test (or `make run`) offers a
// package through `updateFeedFor(router).offer` or "POST /__standin/updater/offer"; the stand-in
// signs it with the given minisign secret key, then alters it when asked to.
//
// The release entry: {"version", "notes", "pub_date", "url" (https, the package), "signature"
// (base64 of the minisign signature file of the package)}.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { RequestContext, Router } from "../router";

/** How the offered release goes wrong, if at all: a byte of the package changed after signing, or
 * its trusted comment edited. */
export type UpdateFault = "tampered-package" | "edited-comment";

export interface UpdateOffer {
  version: string;
  notes?: string;
  /** The package's bytes. */
  package: Buffer;
  /** The minisign secret key file (made without a password) that signs the package. */
  secretKeyFile: string;
  /** The package is sent without Content-Length (chunked). */
  withoutContentLength?: boolean;
  fault?: UpdateFault;
  /** After the package was sent whole once, the feed offers nothing again. */
  once?: boolean;
}

interface Offered {
  offer: UpdateOffer;
  body: Buffer;
  signature: string;
  downloads: number;
}

export interface UpdateFeed {
  offer(offer: UpdateOffer): void;
  withdraw(): void;
  /** How often the package was sent whole. */
  downloads(): number;
}

const feeds = new WeakMap<Router, UpdateFeed>();

export function updateFeedFor(router: Router): UpdateFeed | undefined {
  return feeds.get(router);
}

/** The minisign signature file of `bytes`, as the signing tool writes it. */
export function signWithMinisign(bytes: Buffer, secretKeyFile: string, trustedComment: string): string {
  const dir = mkdtempSync(join(tmpdir(), "zuvo-standin-sign-"));
  try {
    const file = join(dir, "package");
    writeFileSync(file, bytes);
    execFileSync(
      "minisign",
      ["-S", "-s", secretKeyFile, "-t", trustedComment, "-x", `${file}.minisig`, "-m", file],
      {
        stdio: ["ignore", "ignore", "pipe"],
      },
    );
    return readFileSync(`${file}.minisig`, "utf8");
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

function prepare(offer: UpdateOffer): Offered {
  let signature = signWithMinisign(
    offer.package,
    offer.secretKeyFile,
    `timestamp:0 file:zuvo-terminal-${offer.version}`,
  );
  let body = offer.package;
  if (offer.fault === "tampered-package") {
    body = Buffer.from(offer.package);
    const at = Math.floor(body.length / 2);
    body[at] = (body[at] ?? 0) ^ 0x01;
  } else if (offer.fault === "edited-comment") {
    signature = signature.replace("timestamp:0", "timestamp:1");
  }
  return { offer, body, signature: Buffer.from(signature, "utf8").toString("base64"), downloads: 0 };
}

function origin(context: RequestContext): string {
  return `https://${context.headers.host ?? "localhost"}`;
}

export function register(router: Router): void {
  let offered: Offered | null = null;
  const feed: UpdateFeed = {
    offer: (offer) => {
      offered = prepare(offer);
    },
    withdraw: () => {
      offered = null;
    },
    downloads: () => offered?.downloads ?? 0,
  };
  feeds.set(router, feed);
  router.onReset(() => feed.withdraw());

  router.get("/updater/latest", (context) => {
    if (!offered) return context.send(204);
    const { offer, signature } = offered;
    context.sendJson(200, {
      version: offer.version,
      notes: offer.notes ?? null,
      pub_date: "2026-12-01T00:00:00Z",
      url: `${origin(context)}/updater/packages/${encodeURIComponent(offer.version)}`,
      signature,
    });
  });

  router.get("/updater/packages/:version", (context) => {
    const current = offered;
    if (!current || current.offer.version !== context.params.version)
      return context.sendJson(404, { message: "no such package" });
    const { res } = context;
    const headers: Record<string, string> = { "content-type": "application/octet-stream" };
    if (!current.offer.withoutContentLength) headers["content-length"] = String(current.body.length);
    res.writeHead(200, headers);
    // In pieces, so the program sees more than one chunk of progress.
    const step = Math.max(1, Math.ceil(current.body.length / 8));
    for (let at = 0; at < current.body.length; at += step) res.write(current.body.subarray(at, at + step));
    res.end(() => {
      current.downloads += 1;
      if (current.offer.once && offered === current) offered = null;
    });
  });

  router.onControl("POST", "updater/offer", (body) => {
    const b = (body ?? {}) as Record<string, unknown>;
    if (
      typeof b.version !== "string" ||
      typeof b.packageFile !== "string" ||
      typeof b.secretKeyFile !== "string"
    )
      return { status: 400, value: { message: "version, packageFile and secretKeyFile are required" } };
    const fault = b.fault === "tampered-package" || b.fault === "edited-comment" ? b.fault : undefined;
    try {
      feed.offer({
        version: b.version,
        package: readFileSync(b.packageFile),
        secretKeyFile: b.secretKeyFile,
        withoutContentLength: b.withoutContentLength === true,
        once: b.once === true,
        fault,
      });
    } catch (error) {
      return { status: 400, value: { message: error instanceof Error ? error.message : String(error) } };
    }
    return { status: 204 };
  });
  router.onControl("DELETE", "updater/offer", () => {
    feed.withdraw();
    return { status: 204 };
  });
}
