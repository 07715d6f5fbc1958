// Multipart form bodies, read with the platform's own parser.

/** The form of a multipart body, or null when the body is not one. */
export async function readForm(contentType: string | undefined, body: Buffer): Promise<FormData | null> {
  if (!contentType?.startsWith("multipart/form-data")) return null;
  try {
    return await new Request("https://localhost/", {
      method: "POST",
      headers: { "content-type": contentType },
      body: new Uint8Array(body),
    }).formData();
  } catch {
    return null;
  }
}
