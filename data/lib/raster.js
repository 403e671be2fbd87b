'use strict';
// Even-odd scanline fill of lon/lat polygons into an equirectangular raster.
//
//   coverage(polygonLists, width, height, samples)
//     polygonLists: an array of polygon arrays (as world.js gives them); all their rings are
//     filled together with the even-odd rule.
//     Returns a Uint8Array of width × height values, each the number of the pixel's
//     samples × samples sub-pixel centres that lie inside (0 .. samples²).
//     Column 0 starts at longitude -180°, row 0 at latitude 90°; each pixel is 360/width degrees
//     wide and 180/height degrees high.
//   distanceField(mask, width, height, inside)
//     For each pixel, the approximate distance in degrees of arc to the nearest pixel where
//     inside(value) differs from the pixel's own state (0 on the boundary); chamfer distance
//     with a row-dependent horizontal step of cos(latitude) × 360/width.

function coverage(polygonLists, width, height, samples = 1) {
  const W = width * samples, H = height * samples;
  const rows = Array.from({ length: H }, () => []);
  for (const polygons of polygonLists) {
    for (const polygon of polygons) {
      for (const ring of polygon) {
        for (let i = 0; i + 1 < ring.length; i++) {
          const x1 = (ring[i][0] + 180) / 360 * W, y1 = (90 - ring[i][1]) / 180 * H;
          const x2 = (ring[i + 1][0] + 180) / 360 * W, y2 = (90 - ring[i + 1][1]) / 180 * H;
          if (y1 === y2) continue;
          const top = Math.min(y1, y2), bottom = Math.max(y1, y2);
          // sub-rows whose centre r + 0.5 lies in [top, bottom)
          for (let r = Math.max(0, Math.ceil(top - 0.5)); r < H && r + 0.5 < bottom; r++)
            rows[r].push(x1 + (r + 0.5 - y1) * (x2 - x1) / (y2 - y1));
        }
      }
    }
  }
  const out = new Uint8Array(width * height);
  for (let r = 0; r < H; r++) {
    const xs = rows[r].sort((a, b) => a - b);
    const base = Math.floor(r / samples) * width;
    for (let k = 0; k + 1 < xs.length; k += 2) {
      const c0 = Math.max(0, Math.ceil(xs[k] - 0.5)), c1 = Math.min(W, Math.ceil(xs[k + 1] - 0.5));
      for (let c = c0; c < c1; c++) out[base + Math.floor(c / samples)]++;
    }
  }
  return out;
}

function distanceField(mask, width, height, inside) {
  const dist = new Float32Array(width * height);
  const state = new Uint8Array(width * height);
  for (let i = 0; i < mask.length; i++) state[i] = inside(mask[i]) ? 1 : 0;
  const dy = 180 / height;
  const dxOf = r => Math.max(1e-3, Math.cos((90 - (r + 0.5) * dy) * Math.PI / 180)) * 360 / width;
  // boundary pixels start at 0, the rest at infinity
  for (let r = 0; r < height; r++) {
    for (let c = 0; c < width; c++) {
      const i = r * width + c, s = state[i];
      const edge = (c > 0 && state[i - 1] !== s) || (c + 1 < width && state[i + 1] !== s) ||
                   (r > 0 && state[i - width] !== s) || (r + 1 < height && state[i + width] !== s);
      dist[i] = edge ? 0 : Infinity;
    }
  }
  for (let r = 0; r < height; r++) {
    const dx = dxOf(r), dd = Math.hypot(dx, dy);
    for (let c = 0; c < width; c++) {
      const i = r * width + c;
      let d = dist[i];
      if (c > 0) d = Math.min(d, dist[i - 1] + dx);
      if (r > 0) {
        d = Math.min(d, dist[i - width] + dy);
        if (c > 0) d = Math.min(d, dist[i - width - 1] + dd);
        if (c + 1 < width) d = Math.min(d, dist[i - width + 1] + dd);
      }
      dist[i] = d;
    }
  }
  for (let r = height - 1; r >= 0; r--) {
    const dx = dxOf(r), dd = Math.hypot(dx, dy);
    for (let c = width - 1; c >= 0; c--) {
      const i = r * width + c;
      let d = dist[i];
      if (c + 1 < width) d = Math.min(d, dist[i + 1] + dx);
      if (r + 1 < height) {
        d = Math.min(d, dist[i + width] + dy);
        if (c + 1 < width) d = Math.min(d, dist[i + width + 1] + dd);
        if (c > 0) d = Math.min(d, dist[i + width - 1] + dd);
      }
      dist[i] = d;
    }
  }
  return dist;
}

module.exports = { coverage, distanceField };
