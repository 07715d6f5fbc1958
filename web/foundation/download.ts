// Saving a file from the page: a hidden link to an object URL, clicked once. The URL stays alive
// for a minute because the click only starts the download: the browser, or the desktop shell,
// reads the blob afterwards, and revoking it earlier can cancel a download that has not begun.
export const DOWNLOAD_URL_RELEASE_MS = 60_000;

/** Hands `blob` to the browser's (or the shell's) download under `fileName`. */
export function downloadFile(blob: Blob, fileName: string): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  document.body.append(link);
  try {
    link.click();
  } finally {
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_RELEASE_MS);
  }
}

/** Saves `text` as a JSON file named `fileName`. */
export function downloadJsonText(fileName: string, text: string): void {
  downloadFile(new Blob([text], { type: "application/json" }), fileName);
}
