import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DOWNLOAD_URL_RELEASE_MS, downloadFile, downloadJsonText } from "./download";

describe("downloadFile", () => {
  let revoked: ReturnType<typeof vi.spyOn>;
  let created: ReturnType<typeof vi.spyOn>;

  beforeEach(() => {
    vi.useFakeTimers();
    created = vi.spyOn(URL, "createObjectURL").mockReturnValue("blob:file");
    revoked = vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});
  });

  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it("clicks a link to the object URL under the file's name and releases the URL only after the delay", () => {
    const seen: { href: string; download: string; attached: boolean }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      seen.push({ href: this.href, download: this.download, attached: document.body.contains(this) });
    });
    const blob = new Blob(["x"]);
    downloadFile(blob, "report.json");
    expect(created).toHaveBeenCalledWith(blob);
    expect(seen).toEqual([{ href: "blob:file", download: "report.json", attached: true }]);
    expect(document.querySelector("a")).toBeNull();
    vi.advanceTimersByTime(DOWNLOAD_URL_RELEASE_MS - 1);
    expect(revoked).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(revoked).toHaveBeenCalledWith("blob:file");
  });

  it("keeps the URL for at least ten seconds, long enough for a slow download to read it", () => {
    expect(DOWNLOAD_URL_RELEASE_MS).toBeGreaterThanOrEqual(10_000);
  });

  it("removes the link and still releases the URL when the click throws", () => {
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => {
      throw new Error("blocked");
    });
    expect(() => downloadFile(new Blob(["x"]), "a.json")).toThrow("blocked");
    expect(document.querySelector("a")).toBeNull();
    vi.advanceTimersByTime(DOWNLOAD_URL_RELEASE_MS);
    expect(revoked).toHaveBeenCalledWith("blob:file");
  });

  it("saves text as a JSON blob", async () => {
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => {});
    downloadJsonText("a.json", '{"a":1}');
    const blob = created.mock.calls[0]?.[0] as Blob;
    expect(blob.type).toBe("application/json");
    vi.useRealTimers();
    const text = await new Promise<unknown>((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result);
      reader.readAsText(blob);
    });
    expect(text).toBe('{"a":1}');
  });
});
