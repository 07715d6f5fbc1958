// Starts the stand-in from the command line: node --import tsx standin/main.ts [--port N] [--data DIR] [--ca DIR]
import { parseArgs } from "node:util";
import { startIngestStub } from "./ingest";
import { startProductAnalyticsStub } from "./productAnalytics";
import { startStandin } from "./server";

const { values } = parseArgs({
  options: { port: { type: "string" }, data: { type: "string" }, ca: { type: "string" } },
});

const port = values.port === undefined ? undefined : Number(values.port);
if (port !== undefined && (!Number.isInteger(port) || port < 0 || port > 65535)) {
  console.error(`[standin] not a port: ${values.port}`);
  process.exit(2);
}

try {
  const standin = await startStandin({ port, dataDir: values.data, caDir: values.ca });
  const ingest = await startIngestStub({ caDir: values.ca });
  const product = await startProductAnalyticsStub({ caDir: values.ca });
  console.log(
    `[standin] listening on ${standin.url}; crash reports on ${ingest.url}; product analytics on ${product.url}`,
  );
  const stop = () => {
    Promise.all([standin.close(), ingest.close(), product.close()]).then(() => process.exit(0));
  };
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
} catch (error) {
  console.error(`[standin] ${error instanceof Error ? error.message : String(error)}`);
  process.exit(1);
}
