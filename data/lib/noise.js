'use strict';
// Smooth value noise for textures, deterministic for a seed.
//
//   noise2(seed, periodX)(x, y) -> fractal value noise in about [-1, 1]; x is periodic with
//   period periodX (lattice units of the first octave), so a texture that wraps round the
//   globe has no seam.

function hash(seed, i, j) {
  let h = (Math.imul(i, 374761393) + Math.imul(j, 668265263) + Math.imul(seed, 2246822519)) | 0;
  h = Math.imul(h ^ (h >>> 13), 1274126177);
  h ^= h >>> 16;
  return (h >>> 0) / 4294967295 * 2 - 1;
}

function lattice(seed, period, x, y) {
  const i = Math.floor(x), j = Math.floor(y);
  const fx = x - i, fy = y - j;
  const sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const wrap = k => ((k % period) + period) % period;
  const a = hash(seed, wrap(i), j), b = hash(seed, wrap(i + 1), j);
  const c = hash(seed, wrap(i), j + 1), d = hash(seed, wrap(i + 1), j + 1);
  return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

function noise2(seed, periodX, octaves = 4) {
  return (x, y) => {
    let sum = 0, amp = 1, norm = 0, f = 1;
    for (let o = 0; o < octaves; o++) {
      sum += amp * lattice(seed + o * 101, periodX * f, x * f, y * f);
      norm += amp;
      amp *= 0.5;
      f *= 2;
    }
    return sum / norm;
  };
}

module.exports = { noise2 };
