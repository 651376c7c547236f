'use strict';
// The floor of the DELFOR bench (bench_delfor.cpp): an EDIFACT tokenizer nobody here wrote, the
// npm package "edifact" (its Parser alone: no validator, no message definitions), over the same
// file. scripts/bench.sh installs the package into build-release/npm; NODE_PATH points there.
//
//   node edifact_floor.js <file> <runs>
//
// Each run reads the file and tokenizes it down to its components. Prints one line:
//   <best seconds> <segments of one run> <peak bytes>
// where the peak is the process's highest resident set less what was resident before the first
// run (the file's text and the parser's garbage included, as node keeps them).

const fs = require('fs');
const Parser = require('edifact/parser.js');

const file = process.argv[2];
const runs = Number(process.argv[3] || 4);
const residentBefore = process.memoryUsage().rss;

function run() {
  // Single-byte code page: each byte is one character.
  const text = fs.readFileSync(file).toString('latin1');
  const parser = new Parser();
  let segments = 0;
  parser.on('opensegment', () => { ++segments; });
  parser.write(text);
  parser.end();
  return segments;
}

let best = Infinity;
let segments = 0;
for (let i = 0; i < runs; ++i) {
  const start = process.hrtime.bigint();
  segments = run();
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  best = Math.min(best, seconds);
}
const peak = process.resourceUsage().maxRSS * 1024 - residentBefore;
console.log(best + ' ' + segments + ' ' + Math.max(peak, 0));
