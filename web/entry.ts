// The page's entry. The document shows the boot screen by itself; the page's own modules (main.tsx
// and what it imports, fetched meanwhile through the document's module-preload links) are
// evaluated once that screen is on screen, with the page's stylesheet, fetched from the start.
import { bootAfterDocumentPaint } from "./foundation/boot/documentBoot";
import stylesheet from "./styles.css?url";

void bootAfterDocumentPaint(() => import("./main"), { stylesheet });
