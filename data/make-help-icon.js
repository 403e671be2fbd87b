'use strict';
// Writes geoview/resources/help-contents.png: a 24 × 24 RGBA help icon, a blue disc with a
// white question mark, drawn from distance functions with 8 × 8 coverage samples per pixel
// so that every edge is anti-aliased and the outside of the disc is transparent.
//
// usage: node data/make-help-icon.js [output]

const fs = require('fs');
const path = require('path');
const { PNG } = require('pngjs');

const SIZE = 24;
const SUB = 8;
const DISC = { x: 12, y: 12, r: 11.4 };
const HOOK = { x: 12, y: 8.9, r: 3.5, from: Math.PI, to: -0.30 * Math.PI };   // radians, y up
const STEM_END = [12, 13.9];
const STROKE = 2.7;
const DOT = { x: 12, y: 17.7, r: 1.65 };

function segmentDistance(px, py, [ax, ay], [bx, by]) {
  const dx = bx - ax, dy = by - ay;
  const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(ax + t * dx - px, ay + t * dy - py);
}

// the question mark's centre line: an arc over the top, then down to the stem's end
const path2 = (() => {
  const pts = [];
  for (let k = 0; k <= 48; k++) {
    const t = HOOK.from + (HOOK.to - HOOK.from) * k / 48;
    pts.push([HOOK.x + HOOK.r * Math.cos(t), HOOK.y - HOOK.r * Math.sin(t)]);
  }
  pts.push([STEM_END[0], STEM_END[1] - 1.2], STEM_END);
  return pts;
})();

function inMark(x, y) {
  if (Math.hypot(x - DOT.x, y - DOT.y) <= DOT.r) return true;
  for (let i = 0; i + 1 < path2.length; i++)
    if (segmentDistance(x, y, path2[i], path2[i + 1]) <= STROKE / 2) return true;
  return false;
}

function draw() {
  const png = new PNG({ width: SIZE, height: SIZE, colorType: 6 });
  for (let py = 0; py < SIZE; py++) {
    for (let px = 0; px < SIZE; px++) {
      let disc = 0, mark = 0;
      for (let sy = 0; sy < SUB; sy++) {
        for (let sx = 0; sx < SUB; sx++) {
          const x = px + (sx + 0.5) / SUB, y = py + (sy + 0.5) / SUB;
          if (Math.hypot(x - DISC.x, y - DISC.y) > DISC.r) continue;
          disc++;
          if (inMark(x, y)) mark++;
        }
      }
      const i = 4 * (py * SIZE + px);
      if (!disc) { png.data.fill(0, i, i + 4); continue; }
      // blue lit from the top, a little darker towards the rim
      const cx = px + 0.5 - DISC.x, cy = py + 0.5 - DISC.y;
      const light = 1 - (cy / DISC.r) * 0.25 - 0.2 * Math.max(0, Math.hypot(cx, cy) / DISC.r - 0.75);
      const blue = [38 * light, 104 * light, 214 * light];
      const w = mark / disc;
      png.data[i] = Math.round(blue[0] + (255 - blue[0]) * w);
      png.data[i + 1] = Math.round(blue[1] + (255 - blue[1]) * w);
      png.data[i + 2] = Math.round(Math.min(255, blue[2] + (255 - blue[2]) * w));
      png.data[i + 3] = Math.round(255 * disc / (SUB * SUB));
    }
  }
  return PNG.sync.write(png, { colorType: 6 });
}

function main() {
  const out = process.argv[2] ||
    path.join(__dirname, '..', 'geoview', 'resources', 'help-contents.png');
  const data = draw();
  fs.writeFileSync(out, data);
  console.log(`${path.basename(out)}: ${SIZE} x ${SIZE} RGBA, ${data.length} bytes`);
}

if (require.main === module) main();
module.exports = { draw };
