#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vector3&) const = default;
  static constexpr Vector3 One() { return {1, 1, 1}; }
};

/// RGBA colour with components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  /// Parses "#RRGGBB" or "#RRGGBBAA"; false leaves `out` untouched.
  static bool TryParseHtml(const char* text, Color& out);
};

/// Axis-aligned rectangle: position of the lower-left (or top-left, by context) corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const Rect&) const = default;
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
};

namespace math {
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
constexpr Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
/// `v` truncated towards zero and held to Int's range, NaN giving 0: a plain conversion of a value
/// beyond the range is undefined, and figures that grow without bound get there.
template <typename Int>
constexpr Int SaturatingCast(double v) {
  static_assert(std::is_integral_v<Int>);
  if (v != v) return 0;
  if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  return static_cast<Int>(v);
}
/// Nearest whole number, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4), held to int's range.
inline int RoundToInt(float v) { return SaturatingCast<int>(std::nearbyint(v)); }
inline int RoundToInt(double v) { return SaturatingCast<int>(std::nearbyint(v)); }
/// Nearest whole number with a decimal half going to the even neighbour. Single-precision inputs
/// such as 0.3f x 25 land a hair off 7.5, so a value within a few float steps of a half counts as
/// that half; every other value rounds as it is.
inline double RoundDecimal(double v) {
  const double below = std::floor(v);
  // Wide enough for the noise of a few float steps, never near the width of a whole.
  const double tolerance = std::min(std::max(1e-6, std::fabs(v) * 2e-7), 1e-3);
  if (std::fabs(v - below - 0.5) <= tolerance) return std::fmod(below, 2.0) == 0 ? below : below + 1;
  return std::nearbyint(v);
}
}  // namespace math

}  // namespace engine
