'use strict';
// World vectors for flat maps, from the Natural Earth TopoJSON of the world-atlas package.
//
//   const { loadWorld, LAT_LIMIT } = require('./lib/world');
//   const world = loadWorld('110m');        // '110m' (default) | '50m' | '10m'
//   world.countries  -> [{ id, name, polygons }]  id: ISO 3166 numeric code as a string, or
//                                                null for the few places that have none
//   world.land       -> [{ polygons }]          one entry per land feature of land-<res>.json
//
// polygons: an array of polygons; a polygon: an array of rings, the outer ring first
// (counterclockwise with latitude up), then its holes (clockwise); a ring: an array of
// [lon, lat] pairs in degrees, closed (the first point is repeated at the end).
//
// The source is made for drawing on a sphere: rings of Russia, Fiji, the Aleutians and
// Antarctica cross or run along the ±180° meridian, and Antarctica is a ring around the pole.
// Drawn flat those become bands across the whole map. Here every ring is flat-safe:
//   - longitudes stay within [-180, 180] and rings crossing ±180° are cut there into pieces
//     on each side (a ring running along ±180° becomes an ordinary cut edge);
//   - rings around a pole are closed along the pole and everything is clipped to
//     |lat| <= LAT_LIMIT (85.05°, inside the Mercator limit), so Antarctica ends with a
//     straight edge along -85.05°;
//   - no edge of a ring jumps more than 180° of longitude: a ring may be wide (Eurasia,
//     Antarctica), but none wraps round the back of the world.
// Rings that do not touch ±180° or the latitude limit keep the source's vertices exactly, so
// neighbouring countries still share identical border vertices.
//
// Results are cached per resolution; treat them as read-only.

const path = require('path');
const topojson = require('topojson-client');
const { orient, clipHalfPlane, closeRing } = require('./geometry');

const LAT_LIMIT = 85.05;
const RESOLUTIONS = ['110m', '50m', '10m'];
const cache = new Map();

function atlasFile(kind, resolution) {
  return path.join(path.dirname(require.resolve('world-atlas/package.json')),
                   `${kind}-${resolution}.json`);
}

function sourcePolygons(geometry) {
  if (!geometry) return [];
  if (geometry.type === 'Polygon') return [geometry.coordinates];
  if (geometry.type === 'MultiPolygon') return geometry.coordinates;
  return [];
}

// Longitudes made continuous along the ring: each point is [x, lat, lon, m] with
// x = lon + 360 m, so that the original longitude can be given back exactly.
function unwrap(ring) {
  const out = [];
  let m = 0;
  for (let i = 0; i < ring.length; i++) {
    const [lon, lat] = ring[i];
    if (i > 0) {
      const prev = out[i - 1];
      const step = lon + 360 * m - prev[0];
      if (step > 180) m -= 1;
      else if (step < -180) m += 1;
    }
    out.push([lon + 360 * m, lat, lon, m]);
  }
  return out;
}

function shifted(p, turns) {
  return [p[0] + 360 * turns, p[1], p[2], p[3] + turns];
}

// A ring whose unwrapped end lies a full turn from its start goes around a pole: close it
// along that pole (it is clipped to LAT_LIMIT afterwards).
function closePolar(points) {
  const a = points[0], b = points[points.length - 1];
  const turns = Math.round((b[0] - a[0]) / 360);
  if (turns === 0) return points;
  let sum = 0;
  for (const p of points) sum += p[1];
  const pole = sum / points.length < 0 ? -90 : 90;
  return points.concat([[b[0], pole, b[2], b[3]], [a[0], pole, a[2], a[3]], a]);
}

function isPolar(points) {
  return Math.round((points[points.length - 1][0] - points[0][0]) / 360) !== 0;
}

function flatPolygon(rawPolygon) {
  // Some polygons (Antarctica at 50m) are the area between two rings around the pole: a tiny
  // one at -89.999° and the coast. Once clipped to LAT_LIMIT the tiny one adds nothing, and the
  // coast, closed along the pole, is the outer ring.
  let unwrapped = rawPolygon.map(unwrap).filter(r => r.length >= 4);
  unwrapped = unwrapped.filter(r => !isPolar(r) || r.some(p => Math.abs(p[1]) <= LAT_LIMIT));
  const polar = unwrapped.findIndex(isPolar);
  if (polar > 0) unwrapped.unshift(unwrapped.splice(polar, 1)[0]);
  if (unwrapped.filter(isPolar).length > 1)
    throw new Error('loadWorld: a polygon with several rings around a pole');

  const rings = [];
  unwrapped.forEach((points, i) => {
    let ring = closeRing(i === 0 ? closePolar(points) : points);
    if (!ring) return;
    if (i > 0 && rings.length) {
      // keep a hole on the same turn as its outer ring
      const mid = r => r.reduce((s, p) => s + p[0], 0) / r.length;
      const turns = Math.round((mid(rings[0]) - mid(ring)) / 360);
      if (turns) ring = ring.map(p => shifted(p, turns));
    }
    if (i === 0 || rings.length) rings.push(ring);
  });
  if (!rings.length) return [];

  let xmin = Infinity, xmax = -Infinity, ymin = Infinity, ymax = -Infinity;
  for (const p of rings[0]) {
    xmin = Math.min(xmin, p[0]); xmax = Math.max(xmax, p[0]);
    ymin = Math.min(ymin, p[1]); ymax = Math.max(ymax, p[1]);
  }
  const result = [];
  for (let k = Math.floor((xmin + 180) / 360); 360 * k - 180 < xmax; k++) {
    let parts = [rings];
    const cut = plane => { parts = parts.flatMap(poly => clipHalfPlane(poly, plane)); };
    if (xmin < 360 * k - 180) cut({ axis: 0, value: 360 * k - 180, keep: 1 });
    if (xmax > 360 * k + 180) cut({ axis: 0, value: 360 * k + 180, keep: -1 });
    if (ymin < -LAT_LIMIT) cut({ axis: 1, value: -LAT_LIMIT, keep: 1 });
    if (ymax > LAT_LIMIT) cut({ axis: 1, value: LAT_LIMIT, keep: -1 });
    for (const poly of parts) {
      result.push(poly.map(ring => ring.map(p =>
        p.length > 2 && p[3] === k ? [p[2], p[1]] : [p[0] - 360 * k, p[1]])));
    }
  }
  // Clipping has oriented the pieces it made; orient the untouched ones too. A ring may span
  // more than 180° of longitude (Eurasia, Antarctica closed along the latitude limit): drawn
  // flat it is still right, and cutting it would draw a seam through its outline.
  return result.map(orient);
}

function flatPolygons(geometry) {
  return sourcePolygons(geometry).flatMap(flatPolygon);
}

function loadWorld(resolution = '110m') {
  if (!RESOLUTIONS.includes(resolution))
    throw new Error(`loadWorld: unknown resolution "${resolution}" (use ${RESOLUTIONS.join(', ')})`);
  if (cache.has(resolution)) return cache.get(resolution);

  const countriesTopo = require(atlasFile('countries', resolution));
  const countries = topojson.feature(countriesTopo, countriesTopo.objects.countries).features
    .map(f => ({
      id: f.id === undefined ? null : String(f.id),
      name: (f.properties && f.properties.name) || '',
      polygons: flatPolygons(f.geometry),
    }))
    .filter(c => c.polygons.length);

  const landTopo = require(atlasFile('land', resolution));
  const land = topojson.feature(landTopo, landTopo.objects.land).features
    .map(f => ({ polygons: flatPolygons(f.geometry) }))
    .filter(l => l.polygons.length);

  const world = { countries, land };
  cache.set(resolution, world);
  return world;
}

module.exports = { loadWorld, LAT_LIMIT, RESOLUTIONS };
