'use strict';
// Writes the built-in world map geoview/resources/MAPAGR4.txt: the land outlines of Natural
// Earth (1:50m), simplified for world and continent scale, as tab-separated point lines
// "id<TAB>latitude<TAB>longitude" in radians with CRLF line ends.
//
// One id per land mass, ids ascending from 1 (largest land mass first). A land mass's outer
// ring comes first, then its holes (lakes), each ring ended from the next by a line holding the
// id alone. Rings are written without repeating their first point: a contour is closed anyway.
//
// usage: node data/make-world-map.js [output]

const fs = require('fs');
const path = require('path');
const { loadWorld, LAT_LIMIT } = require('./lib/world');
const { simplifyRing, mercatorY } = require('./lib/simplify');
const { ringArea } = require('./lib/geometry');

const RESOLUTION = '50m';
const TOLERANCE = 0.08;     // degrees in the Mercator plane, about 9 km at the equator
const MIN_AREA = 0.02;      // square Mercator degrees: smaller islands and lakes are left out

const project = p => [p[0], mercatorY(p[1])];
const locked = p => Math.abs(p[0]) === 180 || Math.abs(p[1]) === LAT_LIMIT;

function simplifiedLand() {
  const masses = [];
  for (const feature of loadWorld(RESOLUTION).land) {
    for (const polygon of feature.polygons) {
      const rings = [];
      for (const ring of polygon) {
        const s = simplifyRing(ring, TOLERANCE, { project, locked });
        if (s && Math.abs(ringArea(s.map(project))) >= MIN_AREA) rings.push(s);
        else if (!rings.length) break;        // the outer ring is gone: so is the land mass
      }
      if (rings.length) masses.push({ rings, area: Math.abs(ringArea(rings[0].map(project))) });
    }
  }
  // largest first; ties keep the source order (Array.prototype.sort is stable)
  return masses.sort((a, b) => b.area - a.area);
}

// Six decimals of a radian are about 6 m; ±π itself would round to just beyond ±π.
function radians(deg, limit) {
  const r = Math.max(-limit, Math.min(limit, deg * Math.PI / 180));
  return r.toFixed(6);
}

function worldMapText(masses) {
  const lines = [];
  masses.forEach((mass, i) => {
    const id = i + 1;
    mass.rings.forEach((ring, r) => {
      if (r > 0) lines.push(String(id));
      for (const [lon, lat] of ring.slice(0, -1))
        lines.push(`${id}\t${radians(lat, 1.570796)}\t${radians(lon, 3.141592)}`);
    });
  });
  return lines.map(l => l + '\r\n').join('');
}

function main() {
  const out = process.argv[2] ||
    path.join(__dirname, '..', 'geoview', 'resources', 'MAPAGR4.txt');
  const masses = simplifiedLand();
  const text = worldMapText(masses);
  fs.writeFileSync(out, text, 'latin1');
  const rings = masses.reduce((s, m) => s + m.rings.length, 0);
  const points = masses.reduce((s, m) => s + m.rings.reduce((t, r) => t + r.length - 1, 0), 0);
  console.log(`${path.basename(out)}: ${masses.length} land masses, ${rings} rings, ` +
              `${points} points, ${text.length} bytes`);
}

if (require.main === module) main();
module.exports = { simplifiedLand, worldMapText };
