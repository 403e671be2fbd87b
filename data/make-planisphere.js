'use strict';
// Writes the globe texture geoview/resources/planisphere.jpg: a 2048 × 2048 equirectangular
// world image (longitude -180° at the left edge to 180° at the right, latitude 90° at the top
// to -90° at the bottom, so each row is 180/2048° and the picture is stretched 2:1 upright)
// in a satellite-like palette, drawn from the Natural Earth land of world.js.
//
// Sea: deep blue, lighter near the coasts, pack ice round the North Pole. Land: a palette by
// latitude (rain forest, savanna, temperate green, boreal forest, tundra) mixed towards steppe
// and desert by a dryness that grows with distance from the sea in the subtropical and
// continental belts, with a few regional corrections for monsoon coasts and coastal deserts.
// Antarctica, Greenland and the high Arctic are ice. Smooth value noise (fixed seed) breaks
// up the bands; it wraps in longitude so the globe shows no seam.
//
// usage: node data/make-planisphere.js [output]

const fs = require('fs');
const path = require('path');
const jpeg = require('jpeg-js');
const { loadWorld } = require('./lib/world');
const { coverage, distanceField } = require('./lib/raster');
const { noise2 } = require('./lib/noise');

const SIZE = 2048;
const SAMPLES = 2;        // sub-pixels per axis for soft coasts
const QUALITY = 85;

const smooth = (a, b, x) => {
  const t = Math.max(0, Math.min(1, (x - a) / (b - a)));
  return t * t * (3 - 2 * t);
};
const mix = (p, q, t) => [p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t, p[2] + (q[2] - p[2]) * t];

// colour by |latitude| for well-watered land
const HUMID = [
  [0, [26, 70, 30]], [9, [40, 86, 34]], [17, [88, 106, 50]], [30, [84, 110, 56]],
  [42, [76, 108, 54]], [51, [50, 86, 46]], [59, [36, 64, 40]], [65, [64, 76, 56]],
  [70, [122, 118, 96]], [76, [170, 168, 158]], [80, [232, 236, 240]], [90, [240, 244, 248]],
];
const STEPPE = [164, 150, 98];
const DESERT = [210, 180, 130];
const ICE = [238, 242, 247];
const ROCK = [118, 110, 96];
const SEA_DEEP = [8, 22, 60];
const SEA_SHALLOW = [30, 88, 128];
const PACK_ICE = [220, 228, 236];

function humid(absLat) {
  for (let i = 1; i < HUMID.length; i++) {
    if (absLat <= HUMID[i][0]) {
      const [a, ca] = HUMID[i - 1], [b, cb] = HUMID[i];
      return mix(ca, cb, (absLat - a) / (b - a));
    }
  }
  return HUMID[HUMID.length - 1][1];
}

// [lon0, lon1, lat0, lat1, change of dryness]: soft-edged boxes (5° ramps)
const REGIONS = [
  [74, 125, 5, 33, -0.85],      // monsoon Asia
  [-98, -75, 24, 38, -0.7],     // south-eastern North America
  [-100, -77, 7, 21, -0.6],     // Central America
  [-62, -34, -32, 0, -0.85],    // eastern South America
  [12, 42, -17, 0, -0.8],       // central African woodland
  [-72, -68, -28, -16, 0.8],    // Atacama
  [11, 16, -28, -16, 0.7],      // Namib
  [-17, -5, 18, 30, 0.6],       // Atlantic Sahara
  [36, 58, 15, 31, 0.4],        // Arabia
  [-120, -103, 31, 43, 0.5],    // basins of western North America
  [-72, -63, -52, -38, 0.5],    // Patagonia
];

function regional(lon, lat) {
  let d = 0;
  for (const [x0, x1, y0, y1, change] of REGIONS) {
    const w = smooth(x0 - 5, x0 + 5, lon) * (1 - smooth(x1 - 5, x1 + 5, lon)) *
              smooth(y0 - 5, y0 + 5, lat) * (1 - smooth(y1 - 5, y1 + 5, lat));
    d += change * w;
  }
  return d;
}

function dryness(lon, lat, inland, jitter, patchy) {
  const a = Math.abs(lat) + jitter;
  const north = lat > 0;
  const subtropical = (north ? smooth(9, 17, a) : smooth(16, 22, a)) * (1 - smooth(29, 37, a)) *
                      (north ? smooth(0.2, 4, inland) : smooth(1, 6, inland));
  const continental = smooth(31, 39, a) * (1 - smooth(46, 55, a)) * smooth(3, 14, inland);
  const d = Math.max(subtropical, continental) + regional(lon, lat) + 0.35 * patchy;
  return Math.max(0, Math.min(1, d));
}

function render() {
  const world = loadWorld('50m');
  const land = coverage(world.land.map(l => l.polygons), SIZE, SIZE, SAMPLES);
  const greenland = coverage(world.countries.filter(c => c.name === 'Greenland')
    .map(c => c.polygons), SIZE, SIZE, 1);
  const full = SAMPLES * SAMPLES;
  // the land stops at the Mercator limit: everything south of it is Antarctic ice
  for (let r = 0; r < SIZE; r++) {
    if (90 - (r + 0.5) * 180 / SIZE < -85.05) land.fill(full, r * SIZE, (r + 1) * SIZE);
  }
  const toCoast = distanceField(land, SIZE, SIZE, v => 2 * v >= full);

  const broad = noise2(11, 8, 3), fine = noise2(23, 64, 4), tint = noise2(37, 16, 3);
  const patches = noise2(53, 24, 4);
  const rgba = Buffer.alloc(SIZE * SIZE * 4);
  for (let r = 0; r < SIZE; r++) {
    const lat = 90 - (r + 0.5) * 180 / SIZE;
    const v = (90 - lat) / 360 * 8;     // noise ordinate in first-octave lattice units
    for (let c = 0; c < SIZE; c++) {
      const i = r * SIZE + c;
      const lon = -180 + (c + 0.5) * 360 / SIZE;
      const u = (lon + 180) / 360 * 8;
      const n = fine(u * 4, v * 4);
      const onLand = 2 * land[i] >= full;
      const dist = toCoast[i];

      // sea, lighter over the shelves near the coast
      let sea = mix(SEA_DEEP, SEA_SHALLOW, onLand ? 1 : Math.exp(-dist / 0.5) * 0.9);
      sea = mix(sea, SEA_DEEP, 0.15 * (0.5 + 0.5 * tint(u, v)));
      const pack = smooth(79, 84, lat + 2 * broad(u, v));
      sea = mix(sea, PACK_ICE, pack * (0.85 + 0.15 * n));

      // land
      const jitter = 3 * broad(u, v);
      let ground = humid(Math.min(90, Math.abs(lat) + jitter));
      const dry = dryness(lon, lat, dist, jitter, patches(u * 3, v * 3));
      ground = mix(ground, STEPPE, smooth(0.1, 0.55, dry));
      ground = mix(ground, DESERT, smooth(0.45, 0.95, dry));
      let ice = 0;
      if (lat < -60) ice = 1;
      if (greenland[i]) ice = Math.max(ice, smooth(0.15, 0.6, dist));
      ice = Math.max(ice, smooth(76, 81, lat + 2 * jitter));
      if (ice > 0) ground = mix(mix(ground, ROCK, 0.3), ICE, ice);
      const light = 1 + 0.08 * n * (1 - 0.6 * ice);
      ground = ground.map(x => x * light);

      const t = land[i] / full;      // coast pixels blend land and sea
      const px = mix(sea, ground, t);
      rgba[4 * i] = Math.max(0, Math.min(255, Math.round(px[0])));
      rgba[4 * i + 1] = Math.max(0, Math.min(255, Math.round(px[1])));
      rgba[4 * i + 2] = Math.max(0, Math.min(255, Math.round(px[2])));
      rgba[4 * i + 3] = 255;
    }
  }
  return rgba;
}

function main() {
  const out = process.argv[2] ||
    path.join(__dirname, '..', 'geoview', 'resources', 'planisphere.jpg');
  const encoded = jpeg.encode({ data: render(), width: SIZE, height: SIZE }, QUALITY);
  fs.writeFileSync(out, encoded.data);
  console.log(`${path.basename(out)}: ${SIZE} x ${SIZE}, quality ${QUALITY}, ${encoded.data.length} bytes`);
}

if (require.main === module) main();
module.exports = { render, SIZE, QUALITY };
