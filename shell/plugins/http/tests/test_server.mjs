// A small TLS server on loopback for the HTTP plugin's tests. Prints its port, then serves until
// its standard input closes.
import { readFileSync } from "node:fs";
import { createServer } from "node:https";

const dir = process.argv[2];
const server = createServer({ key: readFileSync(`${dir}/server-key.pem`), cert: readFileSync(`${dir}/server.pem`) }, (req, res) => {
  const url = new URL(req.url, "https://localhost");
  const parts = url.pathname.split("/").filter(Boolean);
  const chunks = [];
  req.on("data", (c) => chunks.push(c));
  req.on("end", () => {
    const body = Buffer.concat(chunks);
    switch (parts[0]) {
      case "status": {
        const code = Number(parts[1]);
        res.statusMessage = url.searchParams.get("text") ?? res.statusMessage;
        res.writeHead(code, { "x-status": String(code) });
        res.end([204, 205, 304].includes(code) ? undefined : `status ${code}`);
        return;
      }
      case "echo":
        res.setHeader("set-cookie", ["a=1", "b=2"]);
        res.writeHead(200, { "content-type": "application/json", "x-one": "1" });
        res.end(JSON.stringify({ method: req.method, headers: req.headers, body: body.toString("utf8") }));
        return;
      case "chunked": {
        const n = Number(url.searchParams.get("n") ?? 5);
        res.writeHead(200, { "content-type": "text/plain" });
        let i = 0;
        const next = () => {
          if (i === n) return res.end();
          res.write(`part ${i++};`);
          setTimeout(next, 5);
        };
        next();
        return;
      }
      case "large": {
        const total = Number(url.searchParams.get("mb") ?? 1) * 1024 * 1024;
        const block = Buffer.alloc(64 * 1024);
        for (let i = 0; i < block.length; i++) block[i] = i % 251;
        res.writeHead(200, { "content-type": "application/octet-stream", "content-length": String(total) });
        let sent = 0;
        const pump = () => {
          while (sent < total) {
            const n = Math.min(block.length, total - sent);
            sent += n;
            if (!res.write(n === block.length ? block : block.subarray(0, n))) return res.once("drain", pump);
          }
          res.end();
        };
        pump();
        return;
      }
      case "redirect": {
        res.writeHead(Number(url.searchParams.get("code") ?? 302), { location: url.searchParams.get("to") });
        res.end("moved");
        return;
      }
      case "stall":
        res.writeHead(200, { "content-type": "text/plain" });
        res.write("first;");
        req.socket.on("close", () => server.emit("stall-closed"));
        return;
      case "hang":
        hangs += 1;
        return;
      default:
        res.writeHead(404);
        res.end("not found");
    }
  });
});
let stallClosed = 0;
let hangs = 0;
server.on("stall-closed", () => {
  stallClosed += 1;
});
server.listen(0, "127.0.0.1", () => {
  process.stdout.write(`${server.address().port}\n`);
});
// A line "stalls" asks how many stalled answers saw their connection closed; "hangs" how many
// requests for an answer that never comes arrived.
process.stdin.setEncoding("utf8");
process.stdin.on("data", (text) => {
  if (text.includes("stalls")) process.stdout.write(`${stallClosed}\n`);
  if (text.includes("hangs")) process.stdout.write(`${hangs}\n`);
});
process.stdin.on("end", () => process.exit(0));
