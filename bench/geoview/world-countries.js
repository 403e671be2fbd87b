'use strict';
// Writes the world's countries at 1:10m (Natural Earth through the world-atlas package, public
// domain) as one .poly file: a name line per country, then its rings, numbered, each closed by
// END. Rings crossing the 180th meridian are cut there by the project's world module when it is
// available. Used by the polygon benchmark:  node world-countries.js OUTPUT.poly
const fs = require('fs');
const path = require('path');

const out = process.argv[2];
if (!out) {
  console.error('usage: node world-countries.js OUTPUT.poly');
  process.exit(2);
}

let countries;
try {
  countries = require(path.join(__dirname, '..', '..', 'data', 'lib', 'world.js')).loadWorld('10m').countries;
} catch (e) {
  const topojson = require('topojson-client');
  const atlas = JSON.parse(fs.readFileSync(require.resolve('world-atlas/countries-10m.json'), 'utf8'));
  countries = topojson.feature(atlas, atlas.objects.countries).features.map((f, i) => ({
    name: (f.properties && f.properties.name) || `country ${i}`,
    polygons: f.geometry ? (f.geometry.type === 'Polygon' ? [f.geometry.coordinates] : f.geometry.coordinates) : [],
  }));
}

const lines = [];
const seen = new Map();
let points = 0;
for (const c of countries) {
  let name = String(c.name || 'unnamed').replace(/[\r\n]/g, ' ');
  const n = (seen.get(name) || 0) + 1;
  seen.set(name, n);
  if (n > 1) name += ` ${n}`;
  lines.push(name);
  let ring = 0;
  for (const polygon of c.polygons)
    for (const r of polygon) {
      lines.push(String(++ring));
      for (const [lon, lat] of r) lines.push(`   ${lon.toFixed(6)}   ${lat.toFixed(6)}`);
      points += r.length;
      lines.push('END');
    }
}
lines.push('END');
fs.writeFileSync(out, lines.join('\n') + '\n');
console.log(`${countries.length} countries, ${points} points`);
