'use strict';
// Writes the built-in named world geoview/resources/world-countries.geojson: the countries of
// Natural Earth (1:50m) as a GeoJSON FeatureCollection, one MultiPolygon feature per country
// with the properties "name" (its short English name) and "iso_n3" (its ISO 3166 numeric code,
// "" for the few places that have none).
//
// The rings are world.js's flat-safe ones, cut at ±180° and clipped to the Mercator limit
// exactly as the built-in land map's, with the source's vertices kept (no simplification), so
// neighbours share their border vertices and no point lies inside two countries. Coordinates
// have four decimals (about 11 m); equal vertices round equally. Countries are written in name
// order, one feature per line.
//
// usage: node data/make-world-countries.js [output]

const fs = require('fs');
const path = require('path');
const { loadWorld } = require('./lib/world');

const RESOLUTION = '50m';

const coordinate = v => {
  const s = v.toFixed(4).replace(/\.?0+$/, '');
  return s === '-0' ? '0' : s;
};
const ringText = ring => '[' + ring.map(p => `[${coordinate(p[0])},${coordinate(p[1])}]`).join(',') + ']';
const polygonText = polygon => '[' + polygon.map(ringText).join(',') + ']';

function worldCountriesText(countries) {
  const sorted = countries.slice().sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  const features = sorted.map(c => {
    const properties = JSON.stringify({ name: c.name, iso_n3: c.id || '' });
    const coordinates = '[' + c.polygons.map(polygonText).join(',') + ']';
    return `{"type":"Feature","properties":${properties},` +
           `"geometry":{"type":"MultiPolygon","coordinates":${coordinates}}}`;
  });
  return '{"type":"FeatureCollection","features":[\n' + features.join(',\n') + '\n]}\n';
}

function main() {
  const out = process.argv[2] ||
    path.join(__dirname, '..', 'geoview', 'resources', 'world-countries.geojson');
  const countries = loadWorld(RESOLUTION).countries;
  const text = worldCountriesText(countries);
  fs.writeFileSync(out, text, 'utf8');
  const rings = countries.reduce((s, c) => s + c.polygons.reduce((t, p) => t + p.length, 0), 0);
  const points = countries.reduce((s, c) => s + c.polygons.reduce((t, p) => t + p.reduce((u, r) => u + r.length, 0), 0), 0);
  console.log(`${path.basename(out)}: ${countries.length} countries, ${rings} rings, ` +
              `${points} points, ${Buffer.byteLength(text)} bytes`);
}

if (require.main === module) main();
module.exports = { worldCountriesText };
