// A tiny static server for the page on loopback: node web/serve.js DIR [PORT]. Prints the
// address it listens on ("serving http://127.0.0.1:PORT/") once it does; port 0 picks a free one.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
};

function serve(folder, port, onListening) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    // The online check's answer, as the real probe host gives it.
    if (url.pathname === "/generate_204") { response.writeHead(204, { "Access-Control-Allow-Origin": "*" }).end(); return; }
    const name = path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, "");
    let file = path.join(root, name);
    if (!file.startsWith(root)) { response.writeHead(403).end(); return; }
    if (name.endsWith("/")) file = path.join(file, "index.html");
    fs.readFile(file, (error, body) => {
      if (error) { response.writeHead(404, { "Content-Type": "text/plain" }).end("not found"); return; }
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-cache" });
      response.end(body);
    });
  });
  server.listen(port, "127.0.0.1", () => onListening(server.address().port));
  return server;
}

module.exports = { serve };

if (require.main === module) {
  const root = path.resolve(process.argv[2] || ".");
  serve(root, Number(process.argv[3] || 8630), (port) => console.log("serving http://127.0.0.1:" + port + "/"));
}
