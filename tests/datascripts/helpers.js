'use strict';
// Small helpers shared by the data script checks.
const path = require('path');
const { pointInRings } = require('../../data/lib/geometry');

const repoRoot = path.resolve(__dirname, '..', '..');

// Deterministic pseudo-random numbers in [0, 1) (mulberry32).
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Even-odd point location over a list of { name, polygons }, with a bounding box per polygon.
function locator(shapes) {
  const boxes = [];
  for (const s of shapes) {
    for (const poly of s.polygons) {
      let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
      for (const [x, y] of poly[0]) {
        x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      }
      boxes.push({ shape: s, poly, x0, x1, y0, y1 });
    }
  }
  // Names of the shapes whose rings hold the point, counting each shape's rings together.
  return (lon, lat) => {
    const rings = new Map();
    for (const b of boxes) {
      if (lon < b.x0 || lon > b.x1 || lat < b.y0 || lat > b.y1) continue;
      if (!rings.has(b.shape)) rings.set(b.shape, []);
      rings.get(b.shape).push(...b.poly);
    }
    const hits = [];
    for (const [shape, rs] of rings) if (pointInRings(lon, lat, rs)) hits.push(shape.name);
    return hits;
  };
}

module.exports = { repoRoot, random, locator };
