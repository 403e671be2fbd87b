'use strict';
// Ring simplification for the flat map files.
//
//   simplifyRing(ring, tolerance, { project, locked })
//     ring: closed array of [lon, lat]; returns a closed ring made of a subset of its vertices
//     (never a moved one), or null when fewer than three distinct vertices survive.
//     tolerance: the largest distance a removed vertex may lie from the simplified outline,
//     measured after project(point) -> [x, y] (the identity when not given).
//     locked(point): vertices that must stay (cut edges at ±180°, the latitude limit), so that
//     pieces cut apart still meet exactly.
//   mercatorY(lat): the Mercator ordinate of a latitude, in degrees (y = ln(tan(π/4 + φ/2))).
//
// Douglas-Peucker over the chains between locked vertices; a ring without any locked vertex is
// split at its first vertex and the vertex farthest from it.

function mercatorY(lat) {
  const phi = lat * Math.PI / 180;
  return Math.log(Math.tan(Math.PI / 4 + phi / 2)) * 180 / Math.PI;
}

function segmentDistance2(p, a, b) {
  const dx = b[0] - a[0], dy = b[1] - a[1];
  const len2 = dx * dx + dy * dy;
  let t = len2 > 0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2 : 0;
  t = Math.max(0, Math.min(1, t));
  const ex = a[0] + t * dx - p[0], ey = a[1] + t * dy - p[1];
  return ex * ex + ey * ey;
}

// Marks in keep[] the vertices of xy[from..to] that Douglas-Peucker keeps.
function douglasPeucker(xy, from, to, tol2, keep) {
  const stack = [[from, to]];
  while (stack.length) {
    const [i, j] = stack.pop();
    let worst = -1, index = -1;
    for (let k = i + 1; k < j; k++) {
      const d = segmentDistance2(xy[k], xy[i], xy[j]);
      if (d > worst) { worst = d; index = k; }
    }
    if (index >= 0 && worst > tol2) {
      keep[index] = true;
      stack.push([i, index], [index, j]);
    }
  }
}

function simplifyRing(ring, tolerance, options = {}) {
  const project = options.project || (p => p);
  const locked = options.locked || (() => false);
  const n = ring.length - 1;           // the closing point is ring[0] again
  if (n < 3) return null;
  const xy = ring.slice(0, n).map(project);
  const keep = ring.slice(0, n).map(p => Boolean(locked(p)));
  let anchors = [];
  keep.forEach((k, i) => { if (k) anchors.push(i); });
  if (anchors.length < 2) {
    const first = anchors.length ? anchors[0] : 0;
    let far = first, best = -1;
    for (let i = 0; i < n; i++) {
      const dx = xy[i][0] - xy[first][0], dy = xy[i][1] - xy[first][1];
      if (dx * dx + dy * dy > best) { best = dx * dx + dy * dy; far = i; }
    }
    keep[first] = keep[far] = true;
    anchors = [...new Set([first, far])].sort((a, b) => a - b);
  }
  // walk the ring as a doubled index range so the chain wrapping past the end is contiguous
  const xy2 = xy.concat(xy);
  const keep2 = new Array(2 * n).fill(false);
  for (let a = 0; a < anchors.length; a++) {
    const i = anchors[a], j = a + 1 < anchors.length ? anchors[a + 1] : anchors[0] + n;
    douglasPeucker(xy2, i, j, tolerance * tolerance, keep2);
  }
  const out = [];
  for (let i = 0; i < n; i++) if (keep[i] || keep2[i] || keep2[i + n]) out.push(ring[i]);
  if (out.length < 3) return null;
  out.push(out[0]);
  return out;
}

module.exports = { simplifyRing, mercatorY };
