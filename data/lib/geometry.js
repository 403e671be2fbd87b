'use strict';
// Planar polygon helpers shared by the data scripts.
//
// A point is [x, y, ...] (extra slots ride along untouched), a ring an array of points that is
// closed (first point equals last), a polygon an array of rings (outer first, then holes).
//
//   ringArea(ring)                 signed area, positive when counterclockwise (y up)
//   orient(polygon)                copy with the outer ring counterclockwise and holes clockwise
//   pointInRings(x, y, rings)      even-odd test over any number of rings
//   clipHalfPlane(polygon, plane)  the part of a polygon on one side of an axis-parallel line,
//                                  as a list of polygons; plane = { axis: 0|1, value, keep: -1|1 }
//                                  keeps the points whose coordinate is below (-1) or above (1)
//                                  the value
//   ringSpan(ring, axis)           max - min of one coordinate

function ringArea(ring) {
  let a = 0;
  for (let i = 0, n = ring.length - 1; i < n; i++)
    a += ring[i][0] * ring[i + 1][1] - ring[i + 1][0] * ring[i][1];
  return a / 2;
}

function orient(polygon) {
  return polygon.map((ring, i) => {
    const ccw = ringArea(ring) > 0;
    return (i === 0) === ccw ? ring : ring.slice().reverse();
  });
}

function pointInRings(x, y, rings) {
  let inside = false;
  for (const ring of rings) {
    for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
      const xi = ring[i][0], yi = ring[i][1], xj = ring[j][0], yj = ring[j][1];
      if ((yi > y) !== (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
        inside = !inside;
    }
  }
  return inside;
}

function ringSpan(ring, axis) {
  let lo = Infinity, hi = -Infinity;
  for (const p of ring) {
    if (p[axis] < lo) lo = p[axis];
    if (p[axis] > hi) hi = p[axis];
  }
  return hi - lo;
}

function closeRing(points) {
  const out = [];
  for (const p of points) {
    const q = out[out.length - 1];
    if (!q || q[0] !== p[0] || q[1] !== p[1]) out.push(p);
  }
  if (out.length > 1) {
    const a = out[0], b = out[out.length - 1];
    if (a[0] === b[0] && a[1] === b[1]) out.pop();
  }
  if (out.length < 3) return null;
  out.push(out[0]);
  return out;
}

// The line is crossed in a canonical frame: d < 0 is the kept side, u runs along the line so
// that, for a counterclockwise outer ring, the polygon's inside lies at larger u than the point
// where its boundary leaves the kept side. Each frame is a rotation of the plane, so orientation
// is preserved. A vertex exactly on the line counts as outside; a ring that runs along the line
// therefore contributes a cut edge and nothing of zero width.
function frame(plane) {
  const { axis, value, keep } = plane;
  if (axis === 0 && keep < 0) return { d: p => p[0] - value, u: p => p[1] };
  if (axis === 0) return { d: p => value - p[0], u: p => -p[1] };
  if (keep > 0) return { d: p => value - p[1], u: p => p[0] };
  return { d: p => p[1] - value, u: p => -p[0] };
}

function crossing(a, b, plane, da, db) {
  if (da === 0) return a;
  if (db === 0) return b;
  const t = da / (da - db);
  const other = 1 - plane.axis;
  const p = [];
  p[plane.axis] = plane.value;
  p[other] = a[other] + (b[other] - a[other]) * t;
  return p;
}

function clipHalfPlane(polygon, plane) {
  const f = frame(plane);
  const rings = orient(polygon);
  const whole = [];     // rings entirely on the kept side: [ring, isOuter]
  const arcs = [];      // pieces of boundary on the kept side, from an entry to an exit
  rings.forEach((ring, r) => {
    const n = ring.length - 1;
    const d = ring.slice(0, n).map(f.d);
    const inside = d.map(v => v < 0);
    if (inside.every(Boolean)) { whole.push([ring, r === 0]); return; }
    if (!inside.some(Boolean)) return;
    // start at an entry so that every arc is contiguous in the walk
    let s = 0;
    while (!(inside[s] && !inside[(s + n - 1) % n])) s++;
    let arc = null;
    for (let k = 0; k < n; k++) {
      const i = (s + k) % n, j = (i + 1) % n;
      if (inside[i]) {
        if (!arc) {
          const h = (i + n - 1) % n;
          arc = [crossing(ring[h], ring[i], plane, d[h], d[i])];
        }
        arc.push(ring[i]);
        if (!inside[j]) {
          arc.push(crossing(ring[i], ring[j], plane, d[i], d[j]));
          arcs.push(arc);
          arc = null;
        }
      }
    }
  });

  const out = [];
  if (arcs.length) {
    // pair each exit with the next entry along the line
    const events = [];
    arcs.forEach((arc, k) => {
      events.push({ u: f.u(arc[arc.length - 1]), exit: true, arc: k });
      events.push({ u: f.u(arc[0]), exit: false, arc: k });
    });
    events.sort((a, b) => a.u - b.u || (a.exit === b.exit ? a.arc - b.arc : a.exit ? -1 : 1));
    const next = new Array(arcs.length);
    for (let i = 0; i < events.length; i += 2) {
      if (!events[i].exit || events[i + 1].exit)
        throw new Error('clipHalfPlane: boundary crossings do not alternate (self-intersecting input?)');
      next[events[i].arc] = events[i + 1].arc;
    }
    const used = new Array(arcs.length).fill(false);
    for (let k = 0; k < arcs.length; k++) {
      if (used[k]) continue;
      const pts = [];
      for (let a = k; !used[a]; a = next[a]) {
        used[a] = true;
        for (const p of arcs[a]) pts.push(p);
      }
      const ring = closeRing(pts);
      if (ring && ringArea(ring) > 0) out.push([ring]);
    }
  }
  for (const [ring, outer] of whole) if (outer) out.push([ring]);
  for (const [ring, outer] of whole) {
    if (outer) continue;
    const owner = out.find(poly => pointInRings(ring[0][0], ring[0][1], [poly[0]]) ||
                                   pointInRings(ring[1][0], ring[1][1], [poly[0]]));
    if (owner) owner.push(ring);
  }
  return out;
}

module.exports = { ringArea, orient, pointInRings, clipHalfPlane, ringSpan, closeRing };
