#!/usr/bin/env node
// Serves the browser build on this machine only (make serve-web; the browser test uses it too):
//   node tools/serve-web.mjs [BUILD_DIR] [PORT]      (default build-web, 8080; port 0 picks one)
// Plain files from the build folder with their types (application/wasm, so the browser compiles
// the module while it arrives), never cached, GET and HEAD only, nothing outside the folder.
import { createServer } from "node:http";
import { createReadStream, promises as fs } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
  ".ico": "image/x-icon",
};

// Starts serving `root` on 127.0.0.1; resolves to { server, port, url }. `extra` adds files that
// are not in the folder: { "/path": { type, body } } (the browser test's cross-promotion).
export function startServer(root, port = 0, extra = {}) {
  const base = path.resolve(root);
  const server = createServer(async (request, response) => {
    const reply = (status, text) => {
      response.writeHead(status, { "Content-Type": "text/plain; charset=utf-8" });
      response.end(request.method === "HEAD" ? undefined : text + "\n");
    };
    if (request.method !== "GET" && request.method !== "HEAD") {
      return reply(405, "only GET and HEAD");
    }
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      return reply(400, "bad address");
    }
    if (name.endsWith("/")) {
      name += "index.html";
    }
    if (Object.prototype.hasOwnProperty.call(extra, name)) {
      const { type, body } = extra[name];
      response.writeHead(200, { "Content-Type": type, "Content-Length": body.length, "Cache-Control": "no-cache" });
      return response.end(request.method === "HEAD" ? undefined : body);
    }
    const file = path.resolve(base, "." + name);
    if (file !== base && !file.startsWith(base + path.sep)) {
      return reply(404, "not found");
    }
    let info;
    try {
      info = await fs.stat(file);
    } catch {
      return reply(404, "not found");
    }
    if (!info.isFile()) {
      return reply(404, "not found");
    }
    response.writeHead(200, {
      "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Content-Length": info.size,
      "Cache-Control": "no-cache",
    });
    if (request.method === "HEAD") {
      return response.end();
    }
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      const actual = server.address().port;
      resolve({ server, port: actual, url: `http://127.0.0.1:${actual}/` });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || "build-web";
  const port = Number(process.argv[3] || 8080);
  try {
    await fs.access(path.join(root, "index.html"));
  } catch {
    console.error(`serve-web: no ${path.join(root, "index.html")}; build it with make web`);
    process.exit(1);
  }
  const { url } = await startServer(root, port);
  console.log(`Velkora is served at ${url} (Ctrl+C stops it)`);
}
