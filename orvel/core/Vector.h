/*
 * Provides a fixed-size arithmetic vector over std::array, with the aliases used for positions and
 * sizes. The compound operators do the work in place; the binary ones take their left or only
 * vector by value and apply the compound form to that copy. Lengths and distances are built on
 * dotProduct. Indexes are not range-checked, so callers keep them below N.
 */
#pragma once
// Small fixed-size vectors: Coord and Size (three floats), used for positions and glyph sizes.

#include <array>
#include <cmath>
#include <cstddef>

namespace orv {

template <typename T, std::size_t N>
struct Vector {
  std::array<T, N> v{};

  constexpr Vector() = default;
  // Takes exactly N values and casts each to T, so Coord(1, 2, 3) works with ints. N == 1 is left
  // out, which leaves a single argument to the filling constructor below.
  template <typename... A, typename = std::enable_if_t<sizeof...(A) == N && N != 1>>
  constexpr Vector(A... a) : v{{static_cast<T>(a)...}} {}
  // Explicit, so a lone number does not silently turn into a vector with all components equal.
  explicit constexpr Vector(T all) {
    for (auto& x : v) x = all;
  }

  constexpr T& operator[](std::size_t i) { return v[i]; }
  constexpr const T& operator[](std::size_t i) const { return v[i]; }
  static constexpr std::size_t size() { return N; }

  // Named accessors; z and depth exist for N >= 3 only when used.
  constexpr T x() const { return v[0]; }
  constexpr T y() const { return v[1]; }
  constexpr T z() const { return v[2]; }
  constexpr T getX() const { return v[0]; }
  constexpr T getY() const { return v[1]; }
  constexpr T getZ() const { return v[2]; }
  // The size accessors share storage with x, y and z: getW is component 0, the width, even in a
  // Vec4f, where it is not the fourth component.
  constexpr T getW() const { return v[0]; }
  constexpr T getH() const { return v[1]; }
  constexpr T getD() const { return v[2]; }
  constexpr void setX(T a) { v[0] = a; }
  constexpr void setY(T a) { v[1] = a; }
  constexpr void setZ(T a) { v[2] = a; }

  constexpr Vector& operator+=(const Vector& o) {
    for (std::size_t i = 0; i < N; ++i) v[i] += o.v[i];
    return *this;
  }
  constexpr Vector& operator-=(const Vector& o) {
    for (std::size_t i = 0; i < N; ++i) v[i] -= o.v[i];
    return *this;
  }
  constexpr Vector& operator*=(T s) {
    for (auto& x : v) x *= s;
    return *this;
  }
  constexpr Vector& operator/=(T s) {
    for (auto& x : v) x /= s;
    return *this;
  }
  friend constexpr Vector operator+(Vector a, const Vector& b) { return a += b; }
  friend constexpr Vector operator-(Vector a, const Vector& b) { return a -= b; }
  friend constexpr Vector operator*(Vector a, T s) { return a *= s; }
  friend constexpr Vector operator*(T s, Vector a) { return a *= s; }
  friend constexpr Vector operator/(Vector a, T s) { return a /= s; }
  constexpr Vector operator-() const { return *this * T(-1); }
  friend constexpr bool operator==(const Vector& a, const Vector& b) { return a.v == b.v; }
  friend constexpr bool operator!=(const Vector& a, const Vector& b) { return a.v != b.v; }
  // Lexicographic order, as std::array compares: (1,9,0) comes before (2,0,0) because the first
  // differing component decides. It says nothing about length.
  friend constexpr bool operator<(const Vector& a, const Vector& b) { return a.v < b.v; }

  constexpr T dotProduct(const Vector& o) const {
    T s{};
    for (std::size_t i = 0; i < N; ++i) s += v[i] * o.v[i];
    return s;
  }
  T norm() const { return std::sqrt(dotProduct(*this)); }
  T dist(const Vector& o) const { return (*this - o).norm(); }
  Vector normalized() const {
    const T n = norm();
    // A zero vector comes back unchanged instead of being divided by zero, so callers can't count
    // on a length of 1.
    return n > T(0) ? *this / n : *this;
  }
};

// The result is perpendicular to both inputs, and swapping them flips its sign: (1,0,0) with
// (0,1,0) gives (0,0,1).
template <typename T>
constexpr Vector<T, 3> crossProduct(const Vector<T, 3>& a, const Vector<T, 3>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

using Coord = Vector<float, 3>;  // a position in world units
using Size = Vector<float, 3>;   // width, height, depth in world units
using Vec4f = Vector<float, 4>;

}  // namespace orv
