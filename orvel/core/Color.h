/*
 * Keeps four channels of a byte each and brings the int input of the constructor and setters into
 * 0 to 255; a default colour is opaque black.
 */
#pragma once
// An RGBA colour of four bytes.

#include <cstdint>

namespace orv {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr Color() = default;
  constexpr Color(int red, int green, int blue, int alpha = 255)
      : r(clamp(red)), g(clamp(green)), b(clamp(blue)), a(clamp(alpha)) {}

  constexpr std::uint8_t getR() const { return r; }
  constexpr std::uint8_t getG() const { return g; }
  constexpr std::uint8_t getB() const { return b; }
  constexpr std::uint8_t getA() const { return a; }
  constexpr void setR(int x) { r = clamp(x); }
  constexpr void setG(int x) { g = clamp(x); }
  constexpr void setB(int x) { b = clamp(x); }
  constexpr void setA(int x) { a = clamp(x); }

  // Whatever index is not 0, 1 or 2 gives alpha, negative ones included.
  constexpr std::uint8_t operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
  friend constexpr bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }
  friend constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

 private:
  // Limits before narrowing, since the cast alone would wrap: 256 would become 0, whereas clamp
  // gives 255.
  static constexpr std::uint8_t clamp(int x) {
    return static_cast<std::uint8_t>(x < 0 ? 0 : x > 255 ? 255 : x);
  }
};

}  // namespace orv
