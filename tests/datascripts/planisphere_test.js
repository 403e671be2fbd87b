'use strict';
// The globe texture: size, layout (equirectangular, north up, -180° at the left) and palette.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const jpeg = require('jpeg-js');
const { repoRoot } = require('./helpers');

const file = path.join(repoRoot, 'geoview', 'resources', 'planisphere.jpg');
const bytes = fs.readFileSync(file);
const image = jpeg.decode(bytes, { useTArray: true });

// mean colour of the 3 × 3 pixels round a place, which smooths out JPEG ringing
function colourAt(lat, lon) {
  const c = Math.min(image.width - 1, Math.floor((lon + 180) / 360 * image.width));
  const r = Math.min(image.height - 1, Math.floor((90 - lat) / 180 * image.height));
  const sum = [0, 0, 0];
  let n = 0;
  for (let dr = -1; dr <= 1; dr++) {
    for (let dc = -1; dc <= 1; dc++) {
      const rr = Math.max(0, Math.min(image.height - 1, r + dr));
      const cc = (c + dc + image.width) % image.width;
      const i = 4 * (rr * image.width + cc);
      for (let k = 0; k < 3; k++) sum[k] += image.data[i + k];
      n++;
    }
  }
  return sum.map(v => v / n);
}

const kinds = {
  sea: ([r, g, b]) => b > r + 30 && b > g + 10,
  land: ([r, g, b]) => !(b > r + 30 && b > g + 10),
  tan: ([r, g, b]) => r > 150 && r > g && g > b && r - b > 40,
  green: ([r, g, b]) => g > r && g > b && g < 160,
  ice: ([r, g, b]) => Math.min(r, g, b) > 200,
};

// [case, latitude, longitude, kind]
const places = [
  ['Gulf of Guinea', 0, 0, 'sea'],
  ['Cairo', 30.04, 31.24, 'land'],
  ['Sahara', 23, 10, 'tan'],
  ['Sahara mirrored south (Atlantic)', -23, 8, 'sea'],
  ['Pacific', 0, -150, 'sea'],
  ['Antarctica', -80, 0, 'ice'],
  ['South Pole', -89.9, 120, 'ice'],
  ['Greenland', 72, -40, 'ice'],
  ['Amazon', -4, -62, 'green'],
  ['Congo basin', 0, 22, 'green'],
  ['Siberian taiga', 60, 100, 'green'],
  ['Australian interior', -25, 133, 'tan'],
  ['North Atlantic', 45, -35, 'sea'],
  ['Indian Ocean', -20, 80, 'sea'],
  ['Pacific next to 180', 10, 179.9, 'sea'],
  ['Chukotka next to -180', 66.5, -179.5, 'land'],
];

test('the image is a 2048 × 2048 JPEG of a modest size', () => {
  assert.equal(bytes[0], 0xff);
  assert.equal(bytes[1], 0xd8);
  assert.equal(image.width, 2048);
  assert.equal(image.height, 2048);
  assert.ok(bytes.length < 1.5 * 1024 * 1024, `${bytes.length} bytes`);
});

test('known places have their colours', () => {
  for (const [name, lat, lon, kind] of places) {
    const colour = colourAt(lat, lon).map(Math.round);
    assert.ok(kinds[kind](colour), `${name} (${lat}, ${lon}) should be ${kind}, is rgb(${colour})`);
  }
});

test('the left and right edges meet without a seam', () => {
  let diff = 0;
  for (let r = 0; r < image.height; r++) {
    const a = 4 * r * image.width, b = a + 4 * (image.width - 1);
    for (let k = 0; k < 3; k++) diff += Math.abs(image.data[a + k] - image.data[b + k]);
  }
  const mean = diff / (3 * image.height);
  assert.ok(mean < 6, `mean difference between the edge columns ${mean.toFixed(2)}`);
});

test('the committed image is what the script makes', () => {
  const { render, SIZE, QUALITY } = require('../../data/make-planisphere');
  const encoded = jpeg.encode({ data: render(), width: SIZE, height: SIZE }, QUALITY).data;
  assert.ok(Buffer.compare(Buffer.from(encoded), bytes) === 0, 'planisphere.jpg is stale: run data/generate.sh');
});
