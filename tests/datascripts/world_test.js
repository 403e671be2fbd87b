'use strict';
// The flat world vectors: no overlaps, the antimeridian and Antarctica cut right.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadWorld, LAT_LIMIT } = require('../../data/lib/world');
const { random, locator } = require('./helpers');

// [case, lon, lat, country or null for open sea]
const places = [
  ['Paris', 2.35, 48.86, 'France'],
  ['mid-Atlantic', -30, 35, null],
  ['Gulf of Guinea', 0, 0, null],
  ['Chukotka', 175, 66, 'Russia'],
  ['Chukotka near 180', 179.5, 66, 'Russia'],
  ['Chukotka east of 180', -179.5, 66.5, 'Russia'],
  ['Vanua Levu', 179.3, -16.5, 'Fiji'],
  ['Antarctica inland', 0, -80, 'Antarctica'],
  ['Antarctica west of 180', 179.99, -84.9, 'Antarctica'],
  ['Antarctica east of -180', -179.99, -84.9, 'Antarctica'],
  ['Alaska', -150, 64, 'United States of America'],
  ['Pacific on 180', 180, 0, null],
  ['North Pacific west of 180', 179.9, 30, null],
  ['South Pacific east of 180', -179.9, -30, null],
  ['Bering Sea', -179.99, 50, null],
  ['Ross Sea', 180, -72, null],
  ['Southern Ocean', 0, -60, null],
  ['Arctic Ocean', 0, 88, null],
];

for (const resolution of ['110m', '50m', '10m']) {
  const world = loadWorld(resolution);
  const countryAt = locator(world.countries);

  test(`${resolution}: known places`, () => {
    for (const [name, lon, lat, expected] of places) {
      const hits = countryAt(lon, lat);
      assert.deepEqual(hits, expected ? [expected] : [], `${name} (${lon}, ${lat})`);
    }
  });

  test(`${resolution}: no point lies in two countries, land and countries agree`, () => {
    const next = random(20240611);
    const landAt = locator(world.land.map(l => ({ name: 'land', polygons: l.polygons })));
    let onLand = 0, disagree = 0;
    const samples = 20000;
    for (let i = 0; i < samples; i++) {
      const lon = next() * 360 - 180, lat = next() * 2 * LAT_LIMIT - LAT_LIMIT;
      const hits = countryAt(lon, lat);
      assert.ok(hits.length <= 1, `(${lon}, ${lat}) is in ${hits.join(' and ')}`);
      const land = landAt(lon, lat).length > 0;
      if (land) onLand++;
      if (land !== (hits.length === 1)) disagree++;
    }
    // about 29% of the globe's surface is land; the band |lat| <= 85 in plate carrée holds a
    // little more (Antarctica, the Arctic islands)
    assert.ok(onLand > 0.25 * samples && onLand < 0.40 * samples, `land share ${onLand / samples}`);
    assert.ok(disagree < 0.002 * samples, `land and countries disagree at ${disagree} points`);
  });

  test(`${resolution}: rings are flat-safe`, () => {
    for (const c of world.countries.concat(world.land.map(l => ({ name: 'land', ...l })))) {
      for (const poly of c.polygons) {
        assert.ok(poly.length >= 1);
        for (const ring of poly) {
          assert.ok(ring.length >= 4, `${c.name}: ring of ${ring.length} points`);
          assert.deepEqual(ring[0], ring[ring.length - 1], `${c.name}: ring not closed`);
          for (let i = 1; i < ring.length; i++) {
            // Antarctica closes along the latitude limit, which is a straight line when flat.
            const alongLimit = [ring[i], ring[i - 1]].every(p => Math.abs(Math.abs(p[1]) - LAT_LIMIT) < 1e-9);
            const jump = Math.abs(ring[i][0] - ring[i - 1][0]);
            assert.ok(jump <= 180 || alongLimit, `${c.name}: an edge jumps ${jump}° of longitude`);
          }
          for (const [lon, lat] of ring) {
            assert.ok(Number.isFinite(lon) && lon >= -180 && lon <= 180, `${c.name}: longitude ${lon}`);
            assert.ok(Number.isFinite(lat) && Math.abs(lat) <= LAT_LIMIT, `${c.name}: latitude ${lat}`);
          }
        }
      }
    }
  });
}

test('neighbours keep identical border vertices', () => {
  // France and Spain share their Pyrenean border arc in the source; cutting must not move it.
  const world = loadWorld('50m');
  const key = p => p.join(',');
  const vertices = name => new Set(world.countries.find(c => c.name === name)
    .polygons.flat(2).map(key));
  const spain = vertices('Spain');
  const shared = [...vertices('France')].filter(k => spain.has(k)).length;
  assert.ok(shared > 20, `France and Spain share ${shared} vertices`);
});

test('bad resolution is refused with a clear message', () => {
  assert.throws(() => loadWorld('5m'), /unknown resolution "5m"/);
});
