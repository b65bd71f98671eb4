/*
 * Rasterises shapes by testing texel centres against a signed distance. Fill and Stroke, and the
 * helpers built on them, go through Cover, which finds the touched texels and repeats the shape
 * when wrapping; CoverShifted turns distance into coverage, and Blend mixes the paint in. The
 * transform, clip and wrap fields are read at each draw, so a change affects later draws only. The
 * painter holds a reference to its texture, which must outlive it, and the version rises when the
 * painter is destroyed, not after each draw.
 */
#include "platform/render/Painter.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.f;

// Red sits in the lowest byte and alpha in the highest; Blend relies on PackRgba writing the same
// order.
Color Unpack(uint32_t p) {
  return {float(p & 0xff) / 255.f, float((p >> 8) & 0xff) / 255.f, float((p >> 16) & 0xff) / 255.f,
          float(p >> 24) / 255.f};
}

// Rectangles that don't meet give zero width or height, not a negative one.
Rect Intersect(Rect a, Rect b) {
  const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(right - left, 0.f), std::max(bottom - top, 0.f)};
}

/// Texel bounds of a shape-space rectangle after the transform.
Rect MappedBounds(const Painter::Transform& t, Rect r) {
  // Under rotation any corner can be the extreme one, so all four are mapped.
  const Vector2 corners[] = {t.Apply({r.x, r.y}), t.Apply({r.x + r.width, r.y}), t.Apply({r.x, r.y + r.height}),
                             t.Apply({r.x + r.width, r.y + r.height})};
  float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const Vector2& c : corners) {
    left = std::min(left, c.x);
    right = std::max(right, c.x);
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  return {left, top, right - left, bottom - top};
}

}  // namespace

Painter::Transform Painter::Transform::Translate(Vector2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }

Painter::Transform Painter::Transform::Rotate(float degrees, Vector2 origin) {
  const float r = degrees * kDegreesToRadians;
  const float cos = std::cos(r), sin = std::sin(r);
  // With y down, the usual rotation matrix turns clockwise on screen.
  return Translate(origin * -1).Then({cos, sin, -sin, cos, 0, 0}).Then(Translate(origin));
}

Painter::Transform Painter::Transform::Scale(Vector2 factors, Vector2 origin) {
  return Translate(origin * -1).Then({factors.x, 0, 0, factors.y, 0, 0}).Then(Translate(origin));
}

// Applies this map first: a Translate by (1, 0) followed by a Scale of 2 takes the origin to (2,
// 0).
Painter::Transform Painter::Transform::Then(const Transform& n) const {
  return {n.a * a + n.c * b, n.b * a + n.d * b, n.a * c + n.c * d, n.b * c + n.d * d, n.a * tx + n.c * ty + n.tx,
          n.b * tx + n.d * ty + n.ty};
}

Vector2 Painter::Transform::Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

Painter::Transform Painter::Transform::Inverse() const {
  const float det = a * d - b * c;
  if (det == 0) return {0, 0, 0, 0, 1e9f, 1e9f};  // a collapsed shape covers nothing
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The offset goes through the inverted matrix too, since p = M^-1 (p' - t).
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// The root of the area factor, unaffected by mirroring: scales of 2 and 8 give 4.
float Painter::Transform::UnitScale() const { return std::sqrt(std::abs(a * d - b * c)); }

// A pixel buffer of the right size is kept and drawn over; any other is replaced by transparent
// texels.
Painter::Painter(Texture& target)
    : clip{0, 0, float(target.width), float(target.height)}, target_(target) {
  if (target_.pixels.size() != size_t(target_.width) * size_t(target_.height)) {
    target_.pixels.assign(size_t(target_.width) * size_t(target_.height), 0);
  }
}

Painter::~Painter() { ++target_.version; }

// Works in texels directly, so the transform and wrap have no effect here.
void Painter::Clear(Color color) {
  const Rect area = Intersect(clip, {0, 0, float(target_.width), float(target_.height)});
  const uint32_t packed = PackRgba(color);
  for (int y = int(area.y); y < int(area.y + area.height); ++y) {
    for (int x = int(area.x); x < int(area.x + area.width); ++x) target_.At(x, y) = packed;
  }
}

void Painter::Fill(const Shape& shape, const Paint& paint) { Cover(shape, 0, paint); }

void Painter::Stroke(const Shape& shape, float width, const Paint& paint) {
  if (width > 0) Cover(shape, width, paint);
}

void Painter::Highlight(const Shape& shape, float strength) {
  const Rect b = shape.Bounds();
  const Color light{1, 1, 1, math::Clamp01(strength)};
  // For a 100 x 60 box at the origin the light is centred on (35, 18) and fades out at radius 55.
  // It fades to transparent white, not transparent black, so that the mix between the stops
  // doesn't turn grey.
  Fill(shape, Paint::Radial({b.x + b.width * 0.35f, b.y + b.height * 0.3f}, std::max(b.width, b.height) * 0.55f,
                            {{0, light}, {1, {1, 1, 1, 0}}}));
}

void Painter::Shade(const Shape& shape, float strength) {
  const Rect b = shape.Bounds();
  const float middle = b.x + b.width / 2;
  Fill(shape, Paint::Linear({middle, b.y + b.height * 0.45f}, {middle, b.y + b.height},
                            {{0, {0, 0, 0, 0}}, {1, {0, 0, 0, math::Clamp01(strength)}}}));
}

void Painter::Cover(const Shape& shape, float strokeWidth, const Paint& paint) {
  const float unit = transform.UnitScale();
  // A shape collapsed to no area draws nothing, and 1 / unit below stays finite.
  if (unit <= 0) return;
  Rect bounds = shape.Bounds();
  // In shape units: a stroke of 4 at two texels per unit needs 2 + 0.5.
  const float margin = strokeWidth / 2 + 1 / unit;  // room for the soft edge
  bounds = {bounds.x - margin, bounds.y - margin, bounds.width + 2 * margin, bounds.height + 2 * margin};
  const Rect texels = MappedBounds(transform, bounds);
  if (!wrap) {
    CoverShifted(shape, strokeWidth, paint, texels, {});
    return;
  }
  // A shape wider than the clip would meet itself; it is drawn once, cut at the edges.
  const int reachX = texels.width < clip.width ? 1 : 0, reachY = texels.height < clip.height ? 1 : 0;
  // With a clip 64 wide at 0, a shape over texels 60 to 70 is also drawn shifted by -64, so its
  // overhang lands on 0 to 6. Copies that miss the clip return early.
  for (int sy = -reachY; sy <= reachY; ++sy) {
    for (int sx = -reachX; sx <= reachX; ++sx) {
      CoverShifted(shape, strokeWidth, paint, texels, {sx * clip.width, sy * clip.height});
    }
  }
}

void Painter::CoverShifted(const Shape& shape, float strokeWidth, const Paint& paint, Rect texels, Vector2 shift) {
  const Rect area = Intersect(Intersect({texels.x + shift.x, texels.y + shift.y, texels.width, texels.height}, clip),
                              {0, 0, float(target_.width), float(target_.height)});
  if (area.width <= 0 || area.height <= 0) return;
  const Transform inverse = transform.Inverse();
  const float unit = transform.UnitScale();
  const int x0 = int(std::floor(area.x)), x1 = int(std::ceil(area.x + area.width));
  const int y0 = int(std::floor(area.y)), y1 = int(std::ceil(area.y + area.height));
  // Only texels near the edge need the exact distance: the ramp is one texel wide, and twice that
  // leaves room for rounding. Farther texels are wholly in or out either way.
  const float edge = 1 / unit;
  const float reach = strokeWidth > 0 ? strokeWidth / 2 + edge : edge;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Taking the shift back out gives each copy the distances and paint of the original, so
      // gradients and noise match across the seam.
      const Vector2 p = inverse.Apply({x + 0.5f - shift.x, y + 0.5f - shift.y});
      float d = shape.DistanceWithin(p, reach);
      // Turns the distance to the outline into one to the band: for width 4, points 1 inside or
      // outside become -1, and points 3 away become 1.
      if (strokeWidth > 0) d = std::abs(d) - strokeWidth / 2;
      // A texel is covered by the fraction of a one-texel-wide edge ramp that lies inside.
      const float coverage = math::Clamp01(0.5f - d * unit);
      if (coverage > 0) Blend(x, y, paint.At(p), coverage);
    }
  }
}

void Painter::Blend(int x, int y, Color color, float coverage) {
  // The clip is a public field and may reach past the texture, so both are checked. Testing the
  // centre drops texels that CoverShifted's rounding outward took in.
  if (!clip.Contains({x + 0.5f, y + 0.5f}) || x < 0 || y < 0 || x >= target_.width || y >= target_.height) return;
  const float sa = color.a * math::Clamp01(coverage);
  if (sa <= 0) return;
  uint32_t& texel = target_.At(x, y);
  const Color d = Unpack(texel);
  // Source-over with colour not premultiplied by alpha, hence the division by `a`, which is above
  // zero because `sa` is. An opaque colour at coverage 0.5 over alpha 0.5 gives keep 0.25 and a
  // 0.75, so two thirds of the result is new colour. Over a transparent texel keep is 0 and the
  // old colour adds nothing.
  const float keep = d.a * (1 - sa);
  const float a = sa + keep;
  texel = PackRgba({(color.r * sa + d.r * keep) / a, (color.g * sa + d.g * keep) / a, (color.b * sa + d.b * keep) / a, a});
}

Color Painter::Darker(Color color, float amount) {
  const float k = 1 - math::Clamp01(amount);
  return {color.r * k, color.g * k, color.b * k, color.a};
}

// At amount 0.5 a channel of 0.2 becomes 0.6.
Color Painter::Lighter(Color color, float amount) {
  const float t = math::Clamp01(amount);
  return {math::Lerp(color.r, 1.f, t), math::Lerp(color.g, 1.f, t), math::Lerp(color.b, 1.f, t), color.a};
}

}  // namespace engine
