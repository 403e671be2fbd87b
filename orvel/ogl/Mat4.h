#pragma once
// A 4x4 matrix of doubles in OpenGL's column-major order, with the few builders a camera needs.

#include <array>
#include <cmath>

#include "orvel/core/Vector.h"

namespace orv {

struct Mat4 {
  std::array<double, 16> m{};  // m[col * 4 + row]

  static Mat4 identity() {
    Mat4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0;
    return r;
  }
  double& operator()(int row, int col) { return m[col * 4 + row]; }
  double operator()(int row, int col) const { return m[col * 4 + row]; }

  friend Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        double s = 0;
        for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, c);
        r(row, c) = s;
      }
    return r;
  }
  friend bool operator==(const Mat4& a, const Mat4& b) { return a.m == b.m; }
  friend bool operator!=(const Mat4& a, const Mat4& b) { return a.m != b.m; }

  // (x, y, z, 1) transformed; w receives the fourth component.
  void transform(double x, double y, double z, double out[4]) const {
    for (int row = 0; row < 4; ++row) out[row] = (*this)(row, 0) * x + (*this)(row, 1) * y + (*this)(row, 2) * z + (*this)(row, 3);
  }

  // The inverse; identity when the matrix is singular (ok is set false then).
  Mat4 inverted(bool* ok = nullptr) const;

  // Right-handed view matrix looking from eye to center.
  static Mat4 lookAt(const Coord& eye, const Coord& center, const Coord& up);
  static Mat4 ortho(double l, double r, double b, double t, double n, double f);
  static Mat4 frustum(double l, double r, double b, double t, double n, double f);
  static Mat4 rotation(double degrees, double x, double y, double z);
  static Mat4 translation(double x, double y, double z);
  static Mat4 scale(double x, double y, double z);

  std::array<float, 16> toFloat() const {
    std::array<float, 16> f{};
    for (int i = 0; i < 16; ++i) f[i] = static_cast<float>(m[i]);
    return f;
  }
};

}  // namespace orv
