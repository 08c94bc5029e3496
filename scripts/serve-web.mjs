#!/usr/bin/env node
// Serves the browser build: node scripts/serve-web.mjs [FOLDER] [--host H] [--port P] [--isolated]
//
// Files of FOLDER (default build-web/) with their MIME types (a .wasm must be
// application/wasm for the browser to compile it as it downloads), compressed: a file's
// ".br" copy where the client takes brotli and the copy is as new as the file, else gzip
// made once per file and kept in memory. --isolated adds the cross-origin isolation headers a threaded build needs.
// Listens on 127.0.0.1 unless --host says otherwise (0.0.0.0 for a phone on the same
// network); port 8080, or P (0: any free one). Prints the page's address.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import path from "node:path";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const value = args[i + 1];
  args.splice(i, 2);
  return value;
};
const host = option("--host", "127.0.0.1");
const port = Number(option("--port", "8080"));
const isolated = args.includes("--isolated");
const root = path.resolve(args.find((a) => !a.startsWith("--")) ?? "build-web");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".pack": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".svg": "image/svg+xml",
  ".txt": "text/plain; charset=utf-8",
};
const compressible = new Set([".html", ".js", ".mjs", ".wasm", ".data", ".pack", ".json", ".svg", ".txt"]);
const gzipped = new Map(); // path -> { mtimeMs, bytes }

async function gzipOf(file, info) {
  const kept = gzipped.get(file);
  if (kept && kept.mtimeMs === info.mtimeMs) return kept.bytes;
  const bytes = gzipSync(await readFile(file), { level: 6 });
  gzipped.set(file, { mtimeMs: info.mtimeMs, bytes });
  return bytes;
}

async function exists(file) {
  try {
    return (await stat(file)).isFile();
  } catch {
    return false;
  }
}

// A ".br" copy older than its file is stale (the file was built again since).
async function freshBrotli(file, info) {
  try {
    const copy = await stat(file + ".br");
    return copy.isFile() && copy.mtimeMs >= info.mtimeMs;
  } catch {
    return false;
  }
}

const server = createServer(async (request, response) => {
  const headers = { "Cache-Control": "no-cache", "X-Content-Type-Options": "nosniff" };
  if (isolated) {
    headers["Cross-Origin-Opener-Policy"] = "same-origin";
    headers["Cross-Origin-Embedder-Policy"] = "require-corp";
  }
  try {
    const url = new URL(request.url, "http://localhost");
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith("/")) name += "heelcraft.html";
    const file = path.join(root, path.normalize(name));
    // Only files under the folder: a path that climbs out is not found.
    if (!file.startsWith(root + path.sep) || !(await exists(file))) {
      response.writeHead(404, headers).end("not found\n");
      return;
    }
    const info = await stat(file);
    const extension = path.extname(file);
    headers["Content-Type"] = types[extension] ?? "application/octet-stream";
    const accepts = String(request.headers["accept-encoding"] ?? "");
    let body;
    if (compressible.has(extension) && /\bbr\b/.test(accepts) && (await freshBrotli(file, info))) {
      body = await readFile(file + ".br");
      headers["Content-Encoding"] = "br";
    } else if (compressible.has(extension) && /\bgzip\b/.test(accepts)) {
      body = await gzipOf(file, info);
      headers["Content-Encoding"] = "gzip";
    } else {
      body = await readFile(file);
    }
    if (compressible.has(extension)) headers["Vary"] = "Accept-Encoding";
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
  } catch (error) {
    response.writeHead(500, headers).end(String(error) + "\n");
  }
});

server.listen(port, host, () => {
  const { port: actual } = server.address();
  const shown = host === "0.0.0.0" ? "<this machine's address>" : host;
  console.log(`serve-web: http://${shown}:${actual}/heelcraft.html (from ${root})`);
});
