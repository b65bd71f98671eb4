/*
 * Works out the colour of a fill at a point. The two factories set the fields of one gradient
 * kind; At turns the point into a position along that gradient, reads the colour from the stops
 * and, if asked, scales its brightness by noise. No state is kept between calls, so a paint gives
 * the same colour at the same point.
 */
#include "platform/render/Paint.hpp"

#include <cmath>

namespace engine {

namespace {

// Two stops at one position make a hard edge: with stops at 0, 0.5, 0.5 and 1, t = 0.5 gives the
// second colour and t = 0.6 mixes a fifth of the way from the third to the fourth.
Color Sample(const std::vector<Paint::Stop>& stops, float t) {
  if (stops.empty()) return Color::Clear();
  if (t <= stops.front().at) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      return math::Lerp(stops[i - 1].color, stops[i].color, span > 0 ? (t - stops[i - 1].at) / span : 1);
    }
  }
  return stops.back().color;
}

float Lattice(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xffffu) / 32767.5f - 1;
}

/// Smooth value noise in -1..1 with cells of `scale`.
float ValueNoise(Vector2 p, float scale, uint32_t seed) {
  const float x = p.x / scale, y = p.y / scale;
  // Floor, unlike a cast, keeps the fraction in 0..1 below zero: x = -0.25 is cell -1 at 0.75.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  auto smooth = [](float t) { return t * t * (3 - 2 * t); };
  const float tx = smooth(x - fx), ty = smooth(y - fy);
  const float top = math::Lerp(Lattice(ix, iy, seed), Lattice(ix + 1, iy, seed), tx);
  const float bottom = math::Lerp(Lattice(ix, iy + 1, seed), Lattice(ix + 1, iy + 1, seed), tx);
  return math::Lerp(top, bottom, ty);
}

}  // namespace

Paint Paint::Linear(Vector2 from, Vector2 to, std::vector<Stop> stops) {
  Paint p;
  p.kind = Kind::Linear;
  p.from = from;
  p.to = to;
  p.stops = std::move(stops);
  return p;
}

Paint Paint::Radial(Vector2 centre, float radius, std::vector<Stop> stops) {
  Paint p;
  p.kind = Kind::Radial;
  p.centre = centre;
  p.radius = radius;
  p.stops = std::move(stops);
  return p;
}

Color Paint::At(Vector2 p) const {
  Color c = color;
  if (kind == Kind::Linear) {
    const Vector2 axis = to - from, d = p - from;
    const float lengthSquared = axis.x * axis.x + axis.y * axis.y;
    // Projects the point onto the axis; if both ends coincide, the first stop's colour is used.
    c = Sample(stops, lengthSquared > 0 ? (d.x * axis.x + d.y * axis.y) / lengthSquared : 0);
  } else if (kind == Kind::Radial) {
    c = Sample(stops, radius > 0 ? (p - centre).Length() / radius : 0);
  }
  if (noise != 0 && noiseScale > 0) {
    const float k = 1 + noise * ValueNoise(p, noiseScale, noiseSeed);
    c = {math::Clamp01(c.r * k), math::Clamp01(c.g * k), math::Clamp01(c.b * k), c.a};
  }
  return c;
}

Color Paint::BaseColor() const {
  if (kind == Kind::Solid || stops.empty()) return color;
  return stops.front().color;
}

}  // namespace engine
