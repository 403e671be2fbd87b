#!/usr/bin/python3
"""The ear-clipping anchor of the tessellation benchmark: the C++ earcut of Debian's
python3-mapbox-earcut, run on the same rings as ours.

Reads polygons written by the benchmark (little endian: uint32 polygon count; per polygon a uint32
ring count, the outer ring first; per ring a uint32 point count and x, y as float64 pairs), then
triangulates every polygon, timing the triangulation calls alone (best of the runs asked for).
Prints one line: "<best seconds> <triangles> <area>".

Usage: earcut-anchor.py POLYGONS.bin [RUNS]
"""
import struct
import sys
import time

import mapbox_earcut
import numpy as np


def read_polygons(path):
    data = open(path, 'rb').read()
    at = 0

    def u32():
        nonlocal at
        (v,) = struct.unpack_from('<I', data, at)
        at += 4
        return v

    polygons = []
    for _ in range(u32()):
        rings, ends, total = [], [], 0
        for _ in range(u32()):
            n = u32()
            rings.append(np.frombuffer(data, dtype='<f8', count=2 * n, offset=at).reshape(n, 2))
            at += 16 * n
            total += n
            ends.append(total)
        polygons.append((np.ascontiguousarray(np.vstack(rings)), np.array(ends, dtype=np.uint32)))
    return polygons


def main():
    polygons = read_polygons(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    best, results = float('inf'), None
    for _ in range(runs):
        out = []
        start = time.perf_counter()
        for vertices, ends in polygons:
            out.append(mapbox_earcut.triangulate_float64(vertices, ends))
        best = min(best, time.perf_counter() - start)
        results = out
    triangles, area = 0, 0.0
    for (vertices, _), indices in zip(polygons, results):
        t = vertices[indices.reshape(-1, 3)]
        triangles += len(t)
        area += float(np.abs((t[:, 1, 0] - t[:, 0, 0]) * (t[:, 2, 1] - t[:, 0, 1]) -
                             (t[:, 1, 1] - t[:, 0, 1]) * (t[:, 2, 0] - t[:, 0, 0])).sum() / 2)
    print(f'{best:.6f} {triangles} {area:.6f}')


if __name__ == '__main__':
    main()
