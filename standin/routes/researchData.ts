// The stand-in's research spaces, per user, in one JSON file replaced atomically so they survive a
// restart. Each space holds at most one document per asset; a commit is applied once per command id,
// and the same command again answers its first receipt marked as replayed.
import { createHash, randomUUID } from "node:crypto";
import { type AuthoredResearch, parseResearchDocument } from "../../web/asset/research/researchFormat";
import {
  type Account,
  dropUser,
  fail,
  isRecord,
  type Outcome,
  readUsersFile,
  writeUsersFile,
} from "./userData";

export const RESEARCH_DATA_FILE = "research.json";
export const SPACE_LIMIT = 10;
export const DOCUMENT_LIMIT = 25;
export const SPACES_PAGE = 50;
const LABEL_MAX_CHARS = 120;
const MAX_REVISION = 2_147_483_647;

export interface Space {
  id: string;
  label: string;
  createdAt: string;
  updatedAt: string;
}

export interface Receipt {
  documentId: string;
  committedRevision: number;
  payloadDigest: string;
  replayed: boolean;
}

interface StoredDocument {
  documentId: string;
  assetType: string;
  symbol: string;
  revision: number;
  authored: AuthoredResearch;
  payloadDigest: string;
  committedAt: string;
}

interface StoredSpace extends Space {
  documents: StoredDocument[];
  /** The first receipt of every command applied in this space. */
  commands: Record<string, Receipt>;
}

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

/** SHA-256 of the compact JSON text of the body, in lower-case hexadecimal. */
export const researchBodyDigest = (authored: AuthoredResearch): string =>
  createHash("sha256")
    .update(
      JSON.stringify({
        schemaVersion: authored.schemaVersion,
        versions: authored.versions,
        questions: authored.questions,
      }),
      "utf8",
    )
    .digest("hex");

/** The demo account's research on AAPL: two thesis versions and a question, committed twice. */
export const DEMO_SPACE_ID = "5e7a1c2d-0b3f-4a9e-8c6d-1f2e3a4b5c6d";
function demoSpace(): StoredSpace {
  const authored: AuthoredResearch = {
    schemaVersion: 1,
    versions: [
      {
        id: "0d1e2f30-4152-4637-8899-aabbccddeef0",
        parentVersionId: null,
        savedAt: "2026-01-05T14:00:00.000Z",
        thesis: "Services revenue keeps growing faster than hardware.",
        invalidation: "Two quarters of flat services revenue.",
      },
      {
        id: "0d1e2f30-4152-4637-8899-aabbccddeef1",
        parentVersionId: "0d1e2f30-4152-4637-8899-aabbccddeef0",
        savedAt: "2026-02-10T09:30:00.000Z",
        thesis: "Services revenue keeps growing faster than hardware; margins follow.",
        invalidation: "Two quarters of flat services revenue.",
      },
    ],
    questions: [
      {
        id: "0d1e2f30-4152-4637-8899-aabbccddeef2",
        text: "How much of services revenue is the search deal?",
        status: "open",
        savedAt: "2026-02-10T09:31:00.000Z",
        updatedAt: "2026-02-10T09:31:00.000Z",
      },
    ],
  };
  return {
    id: DEMO_SPACE_ID,
    label: "Long-term ideas",
    createdAt: "2026-01-05T13:59:00.000Z",
    updatedAt: "2026-02-10T09:32:00.000Z",
    documents: [
      {
        documentId: "6f8b2d3e-1c4a-4b0f-9d7e-2a3b4c5d6e7f",
        assetType: "STOCK",
        symbol: "AAPL",
        revision: 2,
        authored,
        payloadDigest: researchBodyDigest(authored),
        committedAt: "2026-02-10T09:32:00.000Z",
      },
    ],
    commands: {},
  };
}

const publicSpace = (s: StoredSpace): Space => ({
  id: s.id,
  label: s.label,
  createdAt: s.createdAt,
  updatedAt: s.updatedAt,
});

export class ResearchData {
  private readonly users: Record<string, StoredSpace[]>;

  constructor(
    private readonly file: string,
    private readonly now: () => number = Date.now,
  ) {
    this.users = readUsersFile<StoredSpace[]>(file, "research");
  }

  /** Drops everything of a deleted account. */
  forget(userId: string): void {
    dropUser(this.users, userId, () => writeUsersFile(this.file, this.users));
  }

  private spaces(who: Account): StoredSpace[] {
    let spaces = this.users[who.id];
    if (!spaces) {
      spaces = who.demo ? [demoSpace()] : [];
      this.users[who.id] = spaces;
      if (who.demo) this.write();
    }
    return spaces;
  }

  private write(): void {
    writeUsersFile(this.file, this.users);
  }

  private stamp(): string {
    return new Date(this.now()).toISOString();
  }

  list(who: Account, cursor: string | null): Outcome<{ items: Space[]; nextCursor: string | null }> {
    const spaces = this.spaces(who);
    let start = 0;
    if (cursor !== null) {
      const at = spaces.findIndex((s) => s.id === cursor);
      if (at < 0) return fail(400, "unknown cursor");
      start = at + 1;
    }
    const page = spaces.slice(start, start + SPACES_PAGE);
    const more = start + SPACES_PAGE < spaces.length;
    return { ok: true, value: { items: page.map(publicSpace), nextCursor: more ? page.at(-1)!.id : null } };
  }

  create(who: Account, body: unknown): Outcome<Space> {
    if (!isRecord(body) || Object.keys(body).length !== 1 || typeof body.label !== "string")
      return fail(400, "label is required");
    const label = body.label.trim();
    if (label === "" || label.length > LABEL_MAX_CHARS || label.includes("\u0000"))
      return fail(400, `label must be 1 to ${LABEL_MAX_CHARS} characters`);
    const spaces = this.spaces(who);
    if (spaces.length >= SPACE_LIMIT) return fail(403, `Research space limit of ${SPACE_LIMIT} reached`);
    const at = this.stamp();
    const space: StoredSpace = {
      id: randomUUID(),
      label,
      createdAt: at,
      updatedAt: at,
      documents: [],
      commands: {},
    };
    spaces.push(space);
    this.write();
    return { ok: true, value: publicSpace(space) };
  }

  private space(who: Account, spaceId: string): StoredSpace | undefined {
    return this.spaces(who).find((s) => s.id.toLowerCase() === spaceId.toLowerCase());
  }

  read(who: Account, spaceId: string, assetType: string, symbol: string): Outcome<unknown> {
    const space = this.space(who, spaceId);
    const doc = space?.documents.find((d) => d.assetType === assetType && d.symbol === symbol);
    if (!space || !doc) return fail(404, "Research document not found");
    return {
      ok: true,
      value: {
        documentId: doc.documentId,
        spaceId: space.id,
        assetType: doc.assetType,
        symbol: doc.symbol,
        revision: doc.revision,
        authored: doc.authored,
        payloadDigest: doc.payloadDigest,
        committedAt: doc.committedAt,
      },
    };
  }

  commit(who: Account, spaceId: string, assetType: string, symbol: string, body: unknown): Outcome<Receipt> {
    const space = this.space(who, spaceId);
    if (!space) return fail(404, "Research space not found");
    if (
      !isRecord(body) ||
      Object.keys(body).length !== 3 ||
      typeof body.commandId !== "string" ||
      !UUID.test(body.commandId) ||
      !Number.isInteger(body.expectedRevision) ||
      (body.expectedRevision as number) < 0 ||
      (body.expectedRevision as number) >= MAX_REVISION
    ) {
      return fail(400, "expectedRevision, commandId and authored are required");
    }
    const parsed = parseResearchDocument(body.authored);
    if (!parsed.ok) return fail(400, "authored is not a valid research document");
    const first = space.commands[body.commandId.toLowerCase()];
    if (first) return { ok: true, value: { ...first, replayed: true } };
    const expected = body.expectedRevision as number;
    let doc = space.documents.find((d) => d.assetType === assetType && d.symbol === symbol);
    if ((doc?.revision ?? 0) !== expected) return fail(409, "Research document revision changed");
    if (!doc && space.documents.length >= DOCUMENT_LIMIT)
      return fail(403, `Research document limit of ${DOCUMENT_LIMIT} per space reached`);
    const at = this.stamp();
    if (!doc) {
      doc = {
        documentId: randomUUID(),
        assetType,
        symbol,
        revision: 0,
        authored: parsed.value,
        payloadDigest: "",
        committedAt: at,
      };
      space.documents.push(doc);
    }
    doc.revision = expected + 1;
    doc.authored = parsed.value;
    doc.payloadDigest = researchBodyDigest(parsed.value);
    doc.committedAt = at;
    space.updatedAt = at;
    const receipt: Receipt = {
      documentId: doc.documentId,
      committedRevision: doc.revision,
      payloadDigest: doc.payloadDigest,
      replayed: false,
    };
    space.commands[body.commandId.toLowerCase()] = receipt;
    this.write();
    return { ok: true, value: receipt };
  }
}
