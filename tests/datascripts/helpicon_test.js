'use strict';
// The help icon: a 24 × 24 RGBA PNG, a blue disc with a white question mark.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { PNG } = require('pngjs');
const { repoRoot } = require('./helpers');

const bytes = fs.readFileSync(path.join(repoRoot, 'geoview', 'resources', 'help-contents.png'));
const png = PNG.sync.read(bytes);
const at = (x, y) => Array.from(png.data.subarray(4 * (y * png.width + x), 4 * (y * png.width + x) + 4));
const isBlue = ([r, g, b, a]) => a === 255 && b > r + 80 && b > g + 50;
const isWhite = ([r, g, b, a]) => a === 255 && Math.min(r, g, b) > 235;

test('24 × 24 with an alpha channel', () => {
  assert.equal(png.width, 24);
  assert.equal(png.height, 24);
  // IHDR colour type 6: truecolour with alpha
  assert.equal(bytes.toString('latin1', 12, 16), 'IHDR');
  assert.equal(bytes[25], 6);
});

test('transparent outside the disc, anti-aliased at its rim', () => {
  for (const [x, y] of [[0, 0], [23, 0], [0, 23], [23, 23], [1, 2], [21, 22]])
    assert.equal(at(x, y)[3], 0, `pixel (${x}, ${y}) should be transparent`);
  // along the rim some pixels are partly covered
  const partial = [];
  for (let y = 0; y < 24; y++) for (let x = 0; x < 24; x++) {
    const a = at(x, y)[3];
    if (a > 0 && a < 255) partial.push([x, y]);
  }
  assert.ok(partial.length >= 16, `${partial.length} partly transparent rim pixels`);
});

test('a blue ring round a white question mark', () => {
  // a ring of radius 9 about the centre is blue all round
  for (let k = 0; k < 32; k++) {
    const t = 2 * Math.PI * k / 32;
    const x = Math.floor(12 + 9 * Math.cos(t)), y = Math.floor(12 + 9 * Math.sin(t));
    assert.ok(isBlue(at(x, y)), `ring pixel (${x}, ${y}) is rgba(${at(x, y)})`);
  }
  let white = 0;
  for (let y = 4; y < 20; y++) for (let x = 6; x < 18; x++) if (isWhite(at(x, y))) white++;
  assert.ok(white >= 20 && white <= 90, `${white} white pixels in the middle`);
  // the dot is white and stands apart from the stem
  assert.ok(isWhite(at(11, 17)) || isWhite(at(12, 17)), 'the dot');
  assert.ok(!isWhite(at(11, 15)) && !isWhite(at(12, 15)), 'a gap between the stem and the dot');
  // the hook's opening: the left of the middle row under the arc is blue
  assert.ok(isBlue(at(7, 13)), 'left of the stem');
});

test('the committed icon is what the script makes', () => {
  const { draw } = require('../../data/make-help-icon');
  assert.ok(Buffer.compare(draw(), bytes) === 0, 'help-contents.png is stale: run data/generate.sh');
});
