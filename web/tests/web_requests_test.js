// Serves what web_requests_test.cpp asks for on loopback, then runs it (built for node by the
// browser build): node web/tests/web_requests_test.js BUILD_WEB_DIR.
"use strict";
const http = require("http");
const path = require("path");

const server = http.createServer((request, response) => {
  if (request.url === "/silent") return;  // never answers
  response.writeHead(request.url === "/generate_204" ? 204 : 404).end();
});
server.listen(0, "127.0.0.1", () => {
  const program = path.resolve(process.argv[2] || "build-web", "crestline_web_requests_test.js");
  // The program reads its arguments from node's own.
  process.argv = [process.argv[0], program, "http://127.0.0.1:" + server.address().port];
  process.on("exit", () => server.close());
  require(program);
});
