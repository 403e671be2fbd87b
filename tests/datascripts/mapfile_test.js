'use strict';
// The built-in world map file, read the way the polygon map reader reads it.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { loadWorld, LAT_LIMIT } = require('../../data/lib/world');
const { pointInRings } = require('../../data/lib/geometry');
const { repoRoot, random, locator } = require('./helpers');

const file = path.join(repoRoot, 'geoview', 'resources', 'MAPAGR4.txt');
const bytes = fs.readFileSync(file);
const text = bytes.toString('latin1');

// Lines end at LF with an optional CR; three tab-separated fields make a point line, anything
// else ends the current ring; a change of id between point lines ends it too.
function readRings(content) {
  const rings = [];
  let current = null, previousId = 0;
  const lines = content.split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  for (const line of lines) {
    const fields = line.replace(/\r$/, '').split('\t');
    if (fields.length === 3) {
      const id = Number(fields[0]);
      if (id !== previousId || !current) {
        if (current && current.points.length) rings.push(current);
        current = { id, points: [] };
        previousId = id;
      }
      current.points.push([Number(fields[1]), Number(fields[2])]);
    } else {
      if (current && current.points.length) rings.push(current);
      current = null;
    }
  }
  if (current && current.points.length) rings.push(current);
  return rings;
}

const rings = readRings(text);

test('every line ends in CRLF, the last one included; the text is ASCII', () => {
  assert.ok(text.endsWith('\r\n'), 'last line without CRLF');
  assert.equal((text.match(/\r(?!\n)/g) || []).length, 0, 'bare CR');
  assert.equal((text.match(/(?<!\r)\n/g) || []).length, 0, 'bare LF');
  assert.ok(!/[^\x20-\x7e\t\r\n]/.test(text), 'non-ASCII or control byte');
});

test('lines are point lines or id-only separators; ids ascend from 1, each contiguous', () => {
  const lines = text.split('\r\n').slice(0, -1);
  let last = 0;
  lines.forEach((line, i) => {
    const fields = line.split('\t');
    assert.ok(fields.length === 3 || fields.length === 1, `line ${i + 1}: ${fields.length} fields`);
    assert.match(fields[0], /^[1-9][0-9]*$/, `line ${i + 1}: id "${fields[0]}"`);
    for (const f of fields.slice(1))
      assert.match(f, /^-?[0-9]+\.[0-9]{6}$/, `line ${i + 1}: number "${f}"`);
    const id = Number(fields[0]);
    assert.ok(id === last || id === last + 1, `line ${i + 1}: id ${id} after ${last}`);
    if (fields.length === 1) assert.equal(id, last, `line ${i + 1}: separator opens id ${id}`);
    last = id;
  });
  const ids = new Set(rings.map(r => r.id));
  assert.equal(ids.size, last, 'an id without any ring');
  const points = rings.reduce((s, r) => s + r.points.length, 0);
  assert.ok(points >= 8000 && points <= 25000, `${points} points`);
});

test('rings are drawable in the Mercator plane', () => {
  for (const [k, ring] of rings.entries()) {
    assert.ok(ring.points.length >= 3, `ring ${k} (id ${ring.id}) has ${ring.points.length} points`);
    let previous = null;
    for (const [lat, lon] of ring.points) {
      assert.ok(Math.abs(lat) < Math.PI / 2, `ring ${k}: latitude ${lat}`);
      assert.ok(Math.abs(lat) <= LAT_LIMIT * Math.PI / 180 + 1e-6, `ring ${k}: latitude ${lat} beyond the Mercator square`);
      assert.ok(Math.abs(lon) <= Math.PI, `ring ${k}: longitude ${lon}`);
      // a ring may be wide (Eurasia), but no edge wraps round the back of the world
      if (previous !== null)
        assert.ok(Math.abs(lon - previous) <= Math.PI, `ring ${k} (id ${ring.id}): an edge jumps ${Math.abs(lon - previous)} rad`);
      previous = lon;
    }
  }
});

test('the outlines, filled even-odd, cover the land and leave the sea', () => {
  const deg = 180 / Math.PI;
  const contours = rings.map(r => r.points.map(([lat, lon]) => [lon * deg, lat * deg]));
  // bounding boxes keep the random sweep quick
  const boxed = contours.map(c => {
    const xs = c.map(p => p[0]), ys = c.map(p => p[1]);
    return { c, x0: Math.min(...xs), x1: Math.max(...xs), y0: Math.min(...ys), y1: Math.max(...ys) };
  });
  const isLand = (lon, lat) => pointInRings(lon, lat,
    boxed.filter(b => lon >= b.x0 && lon <= b.x1 && lat >= b.y0 && lat <= b.y1).map(b => b.c));

  const places = [
    ['Paris', 2.35, 48.86, true], ['Sahara', 10, 23, true], ['Siberia', 100, 60, true],
    ['Chukotka near 180', 179.5, 66, true], ['Chukotka east of 180', -179.5, 66.5, true],
    ['Antarctica', 0, -80, true], ['Greenland', -40, 72, true], ['Madagascar', 46.9, -19, true],
    ['mid-Atlantic', -30, 35, false], ['Caspian Sea', 51, 42, false],
    ['Pacific on 180', 180, 0, false], ['Bering Sea', -179.99, 50, false],
    ['Southern Ocean', 0, -60, false], ['Mediterranean', 18, 35, false],
  ];
  for (const [name, lon, lat, land] of places)
    assert.equal(isLand(lon, lat), land, `${name} (${lon}, ${lat})`);

  const landAt = locator(loadWorld('50m').land.map(l => ({ name: 'land', polygons: l.polygons })));
  const next = random(7);
  let disagree = 0;
  const samples = 10000;
  for (let i = 0; i < samples; i++) {
    const lon = next() * 360 - 180, lat = next() * 170 - 85;
    if (isLand(lon, lat) !== (landAt(lon, lat).length > 0)) disagree++;
  }
  // simplification moves coasts by a few km and leaves out islets and small lakes
  assert.ok(disagree < 0.01 * samples, `the map and the source disagree at ${disagree} of ${samples} points`);
});

test('the committed file is what the script makes', () => {
  const { simplifiedLand, worldMapText } = require('../../data/make-world-map');
  assert.ok(worldMapText(simplifiedLand()) === text, 'MAPAGR4.txt is stale: run data/generate.sh');
});
