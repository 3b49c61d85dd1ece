// Compares the pictures of two runs pixel by pixel: the browser's (WebGL2 on SwiftShader) with
// the native one's (OpenGL ES on Mesa). Two renderers round and rasterise edges a little
// differently, so a picture matches when its mean difference and the share of clearly
// different pixels both stay under the tolerance below.
//   node checks/compare_pictures.js NATIVE_FRAMES WEB_FRAMES
"use strict";
const fs = require("fs");
const path = require("path");
const { PNG } = require("pngjs");

// Mean absolute difference over all channels (0-255), and the share of pixels of which some
// channel differs by more than kClearly.
const kMaxMean = 1.0;
const kClearly = 48;
const kMaxClearlyShare = 0.005;

function compare(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    return { error: `sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}` };
  let sum = 0, clearly = 0;
  const n = a.width * a.height;
  for (let i = 0; i < n * 4; i += 4) {
    let worst = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.data[i + c] - b.data[i + c]);
      sum += d;
      if (d > worst) worst = d;
    }
    if (worst > kClearly) ++clearly;
  }
  return { mean: sum / (n * 3), clearlyShare: clearly / n };
}

function main() {
  const [nativeDir, webDir] = process.argv.slice(2);
  const names = fs.readdirSync(nativeDir).filter((f) => f.endsWith(".png")).sort();
  if (!names.length) throw new Error(`no pictures in ${nativeDir}`);
  let failed = 0, worstMean = 0, worstShare = 0;
  for (const name of names) {
    const webFile = path.join(webDir, name);
    if (!fs.existsSync(webFile)) {
      console.log(`${name}: missing in the browser's run`);
      ++failed;
      continue;
    }
    const r = compare(PNG.sync.read(fs.readFileSync(path.join(nativeDir, name))), PNG.sync.read(fs.readFileSync(webFile)));
    if (r.error) {
      console.log(`${name}: ${r.error}`);
      ++failed;
      continue;
    }
    worstMean = Math.max(worstMean, r.mean);
    worstShare = Math.max(worstShare, r.clearlyShare);
    const ok = r.mean <= kMaxMean && r.clearlyShare <= kMaxClearlyShare;
    if (!ok) ++failed;
    if (!ok || process.env.PARVEL_VERBOSE)
      console.log(`${name}: mean difference ${r.mean.toFixed(3)}, ${(r.clearlyShare * 100).toFixed(3)} % of pixels ` +
        `differ by more than ${kClearly}${ok ? "" : "  (over the tolerance)"}`);
  }
  console.log(`web: ${names.length - failed} of ${names.length} pictures match the native ones (worst mean ` +
    `difference ${worstMean.toFixed(3)} of at most ${kMaxMean}; worst share of clearly different pixels ` +
    `${(worstShare * 100).toFixed(3)} % of at most ${kMaxClearlyShare * 100} %)`);
  if (failed) process.exitCode = 1;
}

main();
