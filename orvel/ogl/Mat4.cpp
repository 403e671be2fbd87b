/*
 * Inverts 4x4 matrices and builds the view, projection, rotation, translation and scale matrices
 * that a camera multiplies together. All of them act on column vectors, so in a product the
 * right-hand matrix applies first. The builders don't check for empty ranges; only inverted()
 * reports failure.
 */
#include "orvel/ogl/Mat4.h"

namespace orv {

Mat4 Mat4::inverted(bool* ok) const {
  // Gauss-Jordan elimination with partial pivoting on a row-major copy.
  double a[4][8];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      a[r][c] = (*this)(r, c);
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  // Each pass turns column c of the left half into a unit column, so the right half ends up as the
  // inverse.
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    // The largest entry left is practically zero, so no row can supply a pivot.
    if (std::fabs(a[pivot][c]) < 1e-300) {
      if (ok) *ok = false;
      return identity();
    }
    if (pivot != c)
      for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
    const double inv = 1.0 / a[c][c];
    for (int k = 0; k < 8; ++k) a[c][k] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      // Copied first, because the loop below overwrites a[r][c] when k reaches c.
      const double f = a[r][c];
      if (f == 0.0) continue;
      for (int k = 0; k < 8; ++k) a[r][k] -= f * a[c][k];
    }
  }
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out(r, c) = a[r][c + 4];
  if (ok) *ok = true;
  return out;
}

Mat4 Mat4::lookAt(const Coord& eye, const Coord& center, const Coord& up) {
  double f[3] = {double(center[0]) - eye[0], double(center[1]) - eye[1], double(center[2]) - eye[2]};
  double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  if (fl == 0) fl = 1;
  for (double& v : f) v /= fl;
  double u[3] = {up[0], up[1], up[2]};
  double s[3] = {f[1] * u[2] - f[2] * u[1], f[2] * u[0] - f[0] * u[2], f[0] * u[1] - f[1] * u[0]};
  double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  if (sl < 1e-12) {
    // Up parallel to the view direction: pick any perpendicular so the matrix stays usable.
    const double alt[3] = {std::fabs(f[0]) < 0.9 ? 1.0 : 0.0, std::fabs(f[0]) < 0.9 ? 0.0 : 1.0, 0.0};
    s[0] = f[1] * alt[2] - f[2] * alt[1];
    s[1] = f[2] * alt[0] - f[0] * alt[2];
    s[2] = f[0] * alt[1] - f[1] * alt[0];
    sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  }
  for (double& v : s) v /= sl;
  // s and f are perpendicular unit vectors, so t, the true up, needs no normalising.
  const double t[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
  Mat4 r = identity();
  for (int i = 0; i < 3; ++i) {
    r(0, i) = s[i];
    r(1, i) = t[i];
    r(2, i) = -f[i];
  }
  // Moves the eye to the origin, measured along the rotated axes.
  r(0, 3) = -(s[0] * eye[0] + s[1] * eye[1] + s[2] * eye[2]);
  r(1, 3) = -(t[0] * eye[0] + t[1] * eye[1] + t[2] * eye[2]);
  r(2, 3) = f[0] * eye[0] + f[1] * eye[1] + f[2] * eye[2];
  return r;
}

// Maps the box to -1..1 on each axis: with l = 0 and r = 800, x = 800 gives 2 - 1 = 1.
Mat4 Mat4::ortho(double l, double r, double b, double t, double n, double f) {
  Mat4 o = identity();
  o(0, 0) = 2 / (r - l);
  o(1, 1) = 2 / (t - b);
  o(2, 2) = -2 / (f - n);
  o(0, 3) = -(r + l) / (r - l);
  o(1, 3) = -(t + b) / (t - b);
  o(2, 3) = -(f + n) / (f - n);
  return o;
}

Mat4 Mat4::frustum(double l, double r, double b, double t, double n, double f) {
  // Starts from zeros, not identity: w must be exactly -z for the perspective divide.
  Mat4 p;
  p(0, 0) = 2 * n / (r - l);
  p(1, 1) = 2 * n / (t - b);
  p(0, 2) = (r + l) / (r - l);
  p(1, 2) = (t + b) / (t - b);
  p(2, 2) = -(f + n) / (f - n);
  p(3, 2) = -1;
  p(2, 3) = -2 * f * n / (f - n);
  return p;
}

// Counterclockwise about the normalised axis: 90 degrees about z takes (1, 0, 0) to (0, 1, 0). A
// zero axis gives identity.
Mat4 Mat4::rotation(double degrees, double x, double y, double z) {
  const double len = std::sqrt(x * x + y * y + z * z);
  if (len == 0) return identity();
  x /= len;
  y /= len;
  z /= len;
  const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a), k = 1 - c;
  Mat4 r = identity();
  r(0, 0) = x * x * k + c;
  r(0, 1) = x * y * k - z * s;
  r(0, 2) = x * z * k + y * s;
  r(1, 0) = y * x * k + z * s;
  r(1, 1) = y * y * k + c;
  r(1, 2) = y * z * k - x * s;
  r(2, 0) = x * z * k - y * s;
  r(2, 1) = y * z * k + x * s;
  r(2, 2) = z * z * k + c;
  return r;
}

Mat4 Mat4::translation(double x, double y, double z) {
  Mat4 r = identity();
  r(0, 3) = x;
  r(1, 3) = y;
  r(2, 3) = z;
  return r;
}

// A zero factor makes the matrix singular, so inverted() then fails.
Mat4 Mat4::scale(double x, double y, double z) {
  Mat4 r = identity();
  r(0, 0) = x;
  r(1, 1) = y;
  r(2, 2) = z;
  return r;
}

}  // namespace orv
