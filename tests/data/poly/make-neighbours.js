'use strict';
// Writes neighbours.poly: Belgium, Luxembourg and the Netherlands from the Natural Earth 1:50m
// countries of the world-atlas package (public domain), one polygon per country in .poly form.
// The TopoJSON arcs are shared between neighbours, so the common borders have identical
// vertices in both polygons. Run once from the repository root:
//   node tests/data/poly/make-neighbours.js
const fs = require('fs');
const path = require('path');
const topojson = require('topojson-client');

const atlas = JSON.parse(fs.readFileSync(require.resolve('world-atlas/countries-50m.json'), 'utf8'));
const countries = topojson.feature(atlas, atlas.objects.countries).features;
const wanted = { '056': 'belgium', '442': 'luxembourg', '528': 'netherlands' };

let text = '';
for (const [id, name] of Object.entries(wanted)) {
  const f = countries.find((c) => c.id === id);
  if (!f) throw new Error(`country ${id} not found`);
  const polygons = f.geometry.type === 'Polygon' ? [f.geometry.coordinates] : f.geometry.coordinates;
  text += `${name}\n`;
  let ring = 0;
  for (const polygon of polygons) {
    // Outer rings only: the three have no holes at this scale.
    const outer = polygon[0];
    text += `${++ring}\n`;
    for (const [lon, lat] of outer) text += `   ${lon.toFixed(6)}   ${lat.toFixed(6)}\n`;
    text += 'END\n';
  }
}
text += 'END\n';
fs.writeFileSync(path.join(__dirname, 'neighbours.poly'), text);
