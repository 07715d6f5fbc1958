// Draws the application's icons once: a dark rounded square with a stylised "Z", rendered from SVG
// by headless chromium into the PNG sizes the page shell and manifest name, plus a PNG-in-ICO
// favicon and the 1200 x 630 link-preview image. Run: node --import tsx e2e/web/makeIcons.ts
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { CHROMIUM, CHROMIUM_FLAGS, REPO_ROOT } from "./harness";

const PUBLIC = join(REPO_ROOT, "web/public");

/** The mark on a 512 grid: a "Z" whose diagonal is a rising chart stroke. */
function markSvg(options: { size: number; rounded: boolean; inset: number }): string {
  const r = options.rounded ? 112 : 0;
  const s = 1 - options.inset * 2;
  const t = 512 * options.inset;
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${options.size}" height="${options.size}" viewBox="0 0 512 512">
  <defs>
    <linearGradient id="z" x1="0" y1="1" x2="1" y2="0">
      <stop offset="0" stop-color="#38bdf8"/>
      <stop offset="1" stop-color="#34d399"/>
    </linearGradient>
  </defs>
  <rect width="512" height="512" rx="${r}" fill="#09090b"/>
  <rect x="8" y="8" width="496" height="496" rx="${Math.max(0, r - 8)}" fill="none" stroke="#27272a" stroke-width="${options.rounded ? 8 : 0}"/>
  <g transform="translate(${t} ${t}) scale(${s})">
    <path d="M140 136 H372 L372 178 L196 362 H372 V404 H140 V362 L316 178 H140 Z" fill="url(#z)"/>
    <circle cx="372" cy="136" r="22" fill="#fafaf9"/>
  </g>
</svg>`;
}

const ogHtml = (
  mark: string,
) => `<!doctype html><html><body style="margin:0;width:1200px;height:630px;background:#09090b;
display:flex;align-items:center;gap:56px;padding:0 96px;box-sizing:border-box;font-family:'DejaVu Sans',sans-serif;color:#fafaf9">
<div style="width:280px;height:280px;flex:none">${mark}</div>
<div><div style="font-size:76px;font-weight:700;letter-spacing:-1px">Zuvo Terminal</div>
<div style="font-size:34px;color:#a1a1aa;margin-top:20px">AI-powered financial terminal</div>
<div style="font-size:26px;color:#38bdf8;margin-top:28px">Stocks · Crypto · Forex</div></div></body></html>`;

/** An ICO file whose images are PNGs (one directory entry per size). */
function icoFromPngs(images: { size: number; png: Buffer }[]): Buffer {
  const header = Buffer.alloc(6 + 16 * images.length);
  header.writeUInt16LE(0, 0);
  header.writeUInt16LE(1, 2);
  header.writeUInt16LE(images.length, 4);
  let offset = header.length;
  images.forEach(({ size, png }, index) => {
    const at = 6 + index * 16;
    header.writeUInt8(size >= 256 ? 0 : size, at);
    header.writeUInt8(size >= 256 ? 0 : size, at + 1);
    header.writeUInt16LE(1, at + 4);
    header.writeUInt16LE(32, at + 6);
    header.writeUInt32LE(png.length, at + 8);
    header.writeUInt32LE(offset, at + 12);
    offset += png.length;
  });
  return Buffer.concat([header, ...images.map((i) => i.png)]);
}

const browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_FLAGS });
const page = await browser.newPage();

async function render(svg: string, size: number, transparent: boolean): Promise<Buffer> {
  await page.setViewportSize({ width: size, height: size });
  await page.setContent(`<html><body style="margin:0;background:transparent">${svg}</body></html>`);
  return page.screenshot({ omitBackground: transparent, clip: { x: 0, y: 0, width: size, height: size } });
}

writeFileSync(join(PUBLIC, "logo.svg"), `${markSvg({ size: 512, rounded: true, inset: 0 })}\n`);
for (const size of [192, 512]) {
  writeFileSync(
    join(PUBLIC, `icon-${size}.png`),
    await render(markSvg({ size, rounded: true, inset: 0 }), size, true),
  );
  // Maskable icons keep the mark inside the central safe zone and fill the whole square.
  writeFileSync(
    join(PUBLIC, `icon-maskable-${size}.png`),
    await render(markSvg({ size, rounded: false, inset: 0.12 }), size, false),
  );
}
writeFileSync(
  join(PUBLIC, "apple-touch-icon.png"),
  await render(markSvg({ size: 180, rounded: false, inset: 0.06 }), 180, false),
);
const favicons = [];
for (const size of [16, 32, 48]) {
  favicons.push({ size, png: await render(markSvg({ size, rounded: true, inset: 0 }), size, true) });
}
writeFileSync(join(PUBLIC, "favicon.ico"), icoFromPngs(favicons));

await page.setViewportSize({ width: 1200, height: 630 });
await page.setContent(ogHtml(markSvg({ size: 280, rounded: true, inset: 0 })));
writeFileSync(
  join(PUBLIC, "og-image.png"),
  await page.screenshot({ clip: { x: 0, y: 0, width: 1200, height: 630 } }),
);

await browser.close();
console.log("icons written to web/public");
