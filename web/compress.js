// Writes a Brotli (.br) and a gzip (.gz) copy beside each file of the served folder that
// compresses, so that the server sends the smaller one with its Content-Encoding.
//   node web/compress.js SITE_DIR
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const kinds = new Set([".html", ".js", ".css", ".wasm", ".data", ".json"]);
const folder = process.argv[2];
for (const name of fs.readdirSync(folder)) {
  const file = path.join(folder, name);
  if (!kinds.has(path.extname(name)) || !fs.statSync(file).isFile()) continue;
  const bytes = fs.readFileSync(file);
  const br = zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
    },
  });
  fs.writeFileSync(file + ".br", br);
  fs.writeFileSync(file + ".gz", zlib.gzipSync(bytes, { level: 9 }));
}
