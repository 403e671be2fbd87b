'use strict';
// Writes mapprovider/resources/satellite.jpg, the colour fields of the satellite and terrain
// map types: three fields of 1024 x 512 pixels, equirectangular (longitude -180 at the left,
// latitude 90 at the top), stacked in one 1024 x 1536 image:
//   0  land colours of the globe texture geoview/resources/planisphere.jpg (made by
//      data/make-planisphere.js), carried on across the sea from the nearest coast
//   1  sea colours of the globe texture, carried on across the land likewise
//   2  terrain land: a light tint by latitude band, mixed with a pale copy of the globe's
//      land colours, green in the lowlands near the coasts and browner inland
// The tile renderer paints the sea, then fills the vector land with a land field, so that the
// coastlines stay sharp at every zoom while the colours are the globe's.
//
// Usage: node data/provider/make-satellite.js [output]

const fs = require('fs');
const path = require('path');
const jpeg = require('jpeg-js');
const { loadWorld } = require('../lib/world');
const { coverage, distanceField } = require('../lib/raster');

const root = path.join(__dirname, '..', '..');
const source = path.join(root, 'geoview', 'resources', 'planisphere.jpg');
const output = process.argv[2] || path.join(root, 'mapprovider', 'resources', 'satellite.jpg');
const W = 1024, H = 512, SAMPLES = 4, QUALITY = 88;

// Mean colour of the globe texture over each field pixel (the texture is 2048 x 2048, so a
// field pixel covers 2 x 4 texture pixels).
function downsampled(texture) {
  const out = new Float32Array(W * H * 3);
  const sx = texture.width / W, sy = texture.height / H;
  for (let y = 0; y < H; y++)
    for (let x = 0; x < W; x++) {
      let r = 0, g = 0, b = 0, n = 0;
      for (let v = Math.floor(y * sy); v < Math.floor((y + 1) * sy); v++)
        for (let u = Math.floor(x * sx); u < Math.floor((x + 1) * sx); u++) {
          const i = (v * texture.width + u) * 4;
          r += texture.data[i]; g += texture.data[i + 1]; b += texture.data[i + 2]; n++;
        }
      const o = (y * W + x) * 3;
      out[o] = r / n; out[o + 1] = g / n; out[o + 2] = b / n;
    }
  return out;
}

// Keeps the colours where known(i) and fills the other pixels from the nearest known ones:
// rings of unknown pixels next to known ones take their known neighbours' mean, one ring at a
// time, wrapping round in longitude.
function carried(colours, known) {
  const out = Float32Array.from(colours);
  let have = Uint8Array.from({ length: W * H }, (_, i) => (known(i) ? 1 : 0));
  let left = have.reduce((n, v) => n + (v ? 0 : 1), 0);
  while (left > 0) {
    const next = Uint8Array.from(have);
    let filled = 0;
    for (let y = 0; y < H; y++)
      for (let x = 0; x < W; x++) {
        const i = y * W + x;
        if (have[i]) continue;
        let r = 0, g = 0, b = 0, n = 0;
        for (const [dx, dy] of [[-1, 0], [1, 0], [0, -1], [0, 1], [-1, -1], [1, -1], [-1, 1], [1, 1]]) {
          const yy = y + dy;
          if (yy < 0 || yy >= H) continue;
          const j = yy * W + ((x + dx + W) % W);
          if (!have[j]) continue;
          r += out[j * 3]; g += out[j * 3 + 1]; b += out[j * 3 + 2]; n++;
        }
        if (!n) continue;
        out[i * 3] = r / n; out[i * 3 + 1] = g / n; out[i * 3 + 2] = b / n;
        next[i] = 1;
        filled++;
      }
    if (!filled) break;
    have = next;
    left -= filled;
  }
  return out;
}

const mix = (p, q, t) => [0, 1, 2].map(k => p[k] + (q[k] - p[k]) * t);

// The terrain map's land tint by latitude band.
const BANDS = [
  [0, [158, 196, 128]], [14, [190, 202, 142]], [24, [224, 212, 164]], [34, [204, 210, 160]],
  [48, [170, 198, 146]], [60, [156, 182, 146]], [68, [202, 204, 190]], [76, [242, 244, 246]],
  [91, [242, 244, 246]],
];
function band(lat) {
  const a = Math.abs(lat);
  for (let i = 1; i < BANDS.length; i++)
    if (a < BANDS[i][0])
      return mix(BANDS[i - 1][1], BANDS[i][1], (a - BANDS[i - 1][0]) / (BANDS[i][0] - BANDS[i - 1][0]));
  return BANDS[0][1];
}

// Terrain land colours: band and pale globe colour, then a relief tint by distance from the
// coast (in degrees): lowland green at the coast, higher brown ground inland. Ice stays white.
function terrainField(landField, distance) {
  const out = new Float32Array(W * H * 3);
  for (let y = 0; y < H; y++) {
    const lat = 90 - (y + 0.5) * 180 / H;
    const b = band(lat);
    for (let x = 0; x < W; x++) {
      const i = y * W + x;
      const globe = [landField[i * 3], landField[i * 3 + 1], landField[i * 3 + 2]];
      let c = mix(mix(globe, b, 0.55), [246, 243, 232], 0.35);
      const ice = Math.min(1, Math.max(0, (Math.min(...globe) - 200) / 30));
      const d = Number.isFinite(distance[i]) ? distance[i] : 0;
      const lowland = Math.exp(-d / 2.5);
      c = mix(c, [150, 192, 124], 0.30 * lowland * (1 - ice));
      c = mix(c, [196, 176, 138], 0.22 * (1 - lowland) * (1 - ice));
      out.set(c, i * 3);
    }
  }
  return out;
}

function main() {
  if (!fs.existsSync(source)) {
    console.error(`make-satellite: ${path.relative(root, source)} is missing; run data/make-planisphere.js first`);
    process.exit(1);
  }
  const texture = jpeg.decode(fs.readFileSync(source), { useTArray: true });
  const colours = downsampled(texture);
  const full = SAMPLES * SAMPLES;
  const land = coverage([loadWorld('50m').land.flatMap(f => f.polygons)], W, H, SAMPLES);
  // Pixels well inside land or sea: their neighbours too are all land or all sea, so that no
  // coast pixel, where the texture mixes both, colours either field.
  const pure = (i, value) => {
    const x = i % W, y = (i - x) / W;
    for (let dy = -1; dy <= 1; dy++)
      for (let dx = -1; dx <= 1; dx++) {
        const yy = Math.min(H - 1, Math.max(0, y + dy));
        if (land[yy * W + ((x + dx + W) % W)] !== value) return false;
      }
    return true;
  };
  const landField = carried(colours, i => pure(i, full));
  const seaField = carried(colours, i => pure(i, 0));
  const inland = distanceField(land, W, H, v => v * 2 >= full);
  const fields = [landField, seaField, terrainField(landField, inland)];
  const data = Buffer.alloc(W * fields.length * H * 4);
  fields.forEach((field, f) => {
    for (let i = 0; i < W * H; i++) {
      for (let k = 0; k < 3; k++) data[(f * W * H + i) * 4 + k] = Math.round(field[i * 3 + k]);
      data[(f * W * H + i) * 4 + 3] = 255;
    }
  });
  const file = jpeg.encode({ data, width: W, height: fields.length * H }, QUALITY).data;
  fs.mkdirSync(path.dirname(output), { recursive: true });
  fs.writeFileSync(output, file);
  console.log(`${path.relative(root, output)}: ${W} x ${3 * H}, ${file.length} bytes`);
}

main();
