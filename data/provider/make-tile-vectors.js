'use strict';
// Writes mapprovider/resources/tiles.bin: the vectors the offline tiles are drawn from, at
// three Natural Earth resolutions (land from world-atlas through data/lib/world.js, and the
// borders between the countries of world-atlas).
//
// Coordinates are Web Mercator world coordinates: x from longitude -180 (0) to 180 (1), y from
// the north edge of the square world (0) to the south edge (1), quantised to 2^bits.
//
// File: compressed (see binary.js) payload of
//   "GVTV" u8 version(1) varint levelCount, per level:
//     u8 minZoom   the level serves this zoom and above, up to the next level's minZoom
//     u8 bits
//     varint ringCount, per ring: varint n, n points (closed: the last equals the first)
//        land: all rings filled together with the even-odd rule; the ring edges are the
//        coastlines, except the edges world.js cut along ±180°, along the latitude limit and
//        along the meridians -90°, 0° and 90° (polygons wider than half the world)
//     varint borderCount, per line: varint n, n points   borders between two countries
//   A point is svarint dx, svarint dy from the previous point of the level (0, 0 at its start).
//
// Usage: node data/provider/make-tile-vectors.js [output]

const fs = require('fs');
const path = require('path');
const topojson = require('topojson-client');
const { loadWorld } = require('../lib/world');
const { Writer, compressed } = require('./binary');

const root = path.join(__dirname, '..', '..');
const output = process.argv[2] || path.join(root, 'mapprovider', 'resources', 'tiles.bin');

const LEVELS = [
  { resolution: '110m', minZoom: 0, bits: 18 },
  { resolution: '50m', minZoom: 3, bits: 20 },
  { resolution: '10m', minZoom: 6, bits: 22 },
];

function mercator([lon, lat]) {
  const s = Math.sin(lat * Math.PI / 180);
  return [(lon + 180) / 360, 0.5 - Math.log((1 + s) / (1 - s)) / (4 * Math.PI)];
}

function borderLines(resolution) {
  const topology = require(`world-atlas/countries-${resolution}.json`);
  const mesh = topojson.mesh(topology, topology.objects.countries, (a, b) => a !== b);
  const lines = [];
  for (const line of mesh.coordinates) {
    let piece = [line[0]];
    for (let i = 1; i < line.length; i++) {
      if (Math.abs(line[i][0] - line[i - 1][0]) > 180) {
        if (piece.length > 1) lines.push(piece);
        piece = [];
      }
      piece.push(line[i]);
    }
    if (piece.length > 1) lines.push(piece);
  }
  return lines;
}

function writeLevel(w, level, stats) {
  const world = loadWorld(level.resolution);
  const scale = 2 ** level.bits;
  let last = [0, 0];
  const point = p => {
    w.svarint(p[0] - last[0]); w.svarint(p[1] - last[1]);
    last = p;
  };
  // projected and quantised; consecutive points that quantise to one are written once
  const quantised = pts => {
    const out = [];
    for (const p of pts) {
      const m = mercator(p);
      const v = [Math.round(m[0] * scale), Math.round(m[1] * scale)];
      if (!out.length || v[0] !== out[out.length - 1][0] || v[1] !== out[out.length - 1][1]) out.push(v);
    }
    return out;
  };
  const lines = list => {
    w.varint(list.length);
    for (const line of list) {
      w.varint(line.length);
      line.forEach(point);
      stats.points += line.length;
    }
  };

  w.u8(level.minZoom);
  w.u8(level.bits);
  const rings = [];
  for (const feature of world.land)
    for (const polygon of feature.polygons)
      for (const ring of polygon) {
        const r = quantised(ring);
        if (r.length >= 4) rings.push(r);
      }
  lines(rings);
  lines(borderLines(level.resolution).map(quantised).filter(l => l.length >= 2));
}

function main() {
  const w = new Writer();
  w.bytes(Buffer.from('GVTV', 'latin1'));
  w.u8(1);
  w.varint(LEVELS.length);
  const stats = { points: 0 };
  for (const level of LEVELS) writeLevel(w, level, stats);
  const file = compressed(w.finish());
  fs.mkdirSync(path.dirname(output), { recursive: true });
  fs.writeFileSync(output, file);
  console.log(`${path.relative(root, output)}: ${LEVELS.length} levels, ${stats.points} points, ${file.length} bytes`);
}

main();
