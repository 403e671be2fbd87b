'use strict';
// The built-in named world: the committed file is what the script makes, and reads as GeoJSON
// with one named feature per country.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { loadWorld } = require('../../data/lib/world');
const { worldCountriesText } = require('../../data/make-world-countries');
const { repoRoot } = require('./helpers');

const file = path.join(repoRoot, 'geoview', 'resources', 'world-countries.geojson');
const text = fs.readFileSync(file, 'utf8');

test('the committed file is what make-world-countries.js makes', () => {
  assert.equal(text, worldCountriesText(loadWorld('50m').countries),
               'world-countries.geojson is stale: run data/generate.sh');
});

test('one MultiPolygon feature per country, named, with its ISO numeric code', () => {
  const collection = JSON.parse(text);
  assert.equal(collection.type, 'FeatureCollection');
  assert.equal(collection.features.length, 241);
  const names = new Set();
  for (const f of collection.features) {
    assert.equal(f.geometry.type, 'MultiPolygon');
    assert.match(f.properties.name, /\S/);
    assert.match(f.properties.iso_n3, /^(\d{3})?$/);
    names.add(f.properties.name);
    for (const polygon of f.geometry.coordinates)
      for (const ring of polygon) {
        assert.ok(ring.length >= 4);
        assert.deepEqual(ring[0], ring[ring.length - 1]);
      }
  }
  assert.equal(names.size, 241);
  const france = collection.features.find(f => f.properties.name === 'France');
  assert.equal(france.properties.iso_n3, '250');
});
