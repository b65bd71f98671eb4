/*
 * Describes plane figures by how far a point lies from their outline, negative inside. The static
 * makers bring their arguments into a normal form first, such as half extents, a positive sweep
 * and widths of at least 0, and the distance code relies on that without checking again. Distance
 * is DistanceWithin with an infinite reach, which picks the formula by kind_. Lines and arcs
 * measure to their centre line and then take off half the width.
 */
#include "platform/render/Shape.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegreesToRadians = kPi / 180.f;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// With y down, a positive angle turns clockwise on screen: (1, 0) by 90 degrees gives (0, 1),
// which points down.
Vector2 Turn(Vector2 v, float degrees) {
  const float r = degrees * kDegreesToRadians;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 pa = p - a, ba = b - a;
  const float lengthSquared = Dot(ba, ba);
  // h tells how far along the segment the nearest point lies, held to 0..1 so that it stays
  // between the ends. A segment of no length takes h = 0 and measures to a, which avoids a
  // division by 0.
  const float h = lengthSquared > 0 ? std::clamp(Dot(pa, ba) / lengthSquared, 0.f, 1.f) : 0.f;
  return (pa - ba * h).Length();
}

/// False only when `p` is surely farther than `reach` from the segment: outside its grown bounds.
bool NearSegment(Vector2 p, Vector2 a, Vector2 b, float reach) {
  return p.x >= std::min(a.x, b.x) - reach && p.x <= std::max(a.x, b.x) + reach &&
         p.y >= std::min(a.y, b.y) - reach && p.y <= std::max(a.y, b.y) + reach;
}

Rect PointBounds(const std::vector<Vector2>& points, float margin) {
  if (points.empty()) return {};
  float left = points[0].x, right = left, top = points[0].y, bottom = top;
  for (const Vector2& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return {left - margin, top - margin, right - left + 2 * margin, bottom - top + 2 * margin};
}

}  // namespace

Shape Shape::Rectangle(Rect rect, float cornerRadius) {
  Shape s(Kind::Rectangle);
  // A negative width or height still works: x = 10 and width = -4 give half extent 2 about centre
  // 8, covering 6 to 10.
  s.size_ = {std::abs(rect.width) / 2, std::abs(rect.height) / 2};
  s.centre_ = {rect.x + rect.width / 2, rect.y + rect.height / 2};
  s.radius_ = std::clamp(cornerRadius, 0.f, std::min(s.size_.x, s.size_.y));
  return s;
}

Shape Shape::Circle(Vector2 centre, float radius) {
  Shape s(Kind::Circle);
  s.centre_ = centre;
  s.radius_ = std::max(radius, 0.f);
  return s;
}

Shape Shape::Ellipse(Vector2 centre, Vector2 radii, float angle) {
  Shape s(Kind::Ellipse);
  s.centre_ = centre;
  // EllipseDistance divides by both radii and their squares, so neither may be 0.
  s.size_ = {std::max(std::abs(radii.x), 1e-4f), std::max(std::abs(radii.y), 1e-4f)};
  s.angle_ = angle;
  return s;
}

Shape Shape::Polygon(std::vector<Vector2> points) {
  Shape s(Kind::Polygon);
  s.points_ = std::move(points);
  return s;
}

Shape Shape::Line(Vector2 from, Vector2 to, float width) { return Polyline({from, to}, width); }

Shape Shape::Polyline(std::vector<Vector2> points, float width) {
  Shape s(Kind::Polyline);
  s.points_ = std::move(points);
  s.width_ = std::max(width, 0.f);
  return s;
}

Shape Shape::Arc(Vector2 centre, float radius, float startAngle, float endAngle, float width) {
  Shape s(Kind::Arc);
  s.centre_ = centre;
  s.radius_ = std::max(radius, 0.f);
  s.angle_ = startAngle;
  s.sweep_ = std::clamp(endAngle - startAngle, -360.f, 360.f);
  if (s.sweep_ < 0) {  // keep the sweep positive so one angle test serves both directions
    s.angle_ = endAngle;
    s.sweep_ = -s.sweep_;
  }
  s.width_ = std::max(width, 0.f);
  return s;
}

float Shape::Distance(Vector2 p) const { return DistanceWithin(p, std::numeric_limits<float>::infinity()); }

float Shape::DistanceWithin(Vector2 p, float reach) const {
  switch (kind_) {
    case Kind::Rectangle: {
      const Vector2 d = p - centre_;
      // Measures to the rectangle shrunk by the radius, then takes the radius off again, which
      // rounds the corners. With half extents (5, 3), radius 1 and p 7 right of the centre, q is
      // (3, -2) and the result 3 + 0 - 1 = 2.
      const Vector2 q{std::abs(d.x) - size_.x + radius_, std::abs(d.y) - size_.y + radius_};
      const Vector2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
      return outside.Length() + std::min(std::max(q.x, q.y), 0.f) - radius_;
    }
    case Kind::Circle: return (p - centre_).Length() - radius_;
    case Kind::Ellipse: return EllipseDistance(p);
    case Kind::Polygon: return PolygonDistance(p, reach);
    case Kind::Polyline: return PolylineDistance(p, reach);
    case Kind::Arc: return ArcDistance(p);
  }
  return 1e9f;
}

float Shape::EllipseDistance(Vector2 p) const {
  // A first-order estimate: exact on the outline, which is all the edge shading needs.
  const Vector2 q = Turn(p - centre_, -angle_);
  const float k0 = Vector2{q.x / size_.x, q.y / size_.y}.Length();
  const float k1 = Vector2{q.x / (size_.x * size_.x), q.y / (size_.y * size_.y)}.Length();
  // At the centre k1 is 0 and cannot divide; the nearest outline is then one smaller radius away.
  if (k1 == 0) return -std::min(size_.x, size_.y);
  return k0 * (k0 - 1) / k1;
}

float Shape::PolygonDistance(Vector2 p, float reach) const {
  const size_t n = points_.size();
  if (n < 3) return 1e9f;
  float best = Dot(p - points_[0], p - points_[0]);
  bool inside = false, near = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = points_[i], b = points_[j];
    if (NearSegment(p, a, b, reach)) {
      const float d = SegmentDistance(p, a, b);
      best = std::min(best, d * d);
      near = true;
    }
    // Every edge is tested here, near or not, since the sign needs all crossings of a ray to the
    // right. Comparing both ends with > counts a shared corner once and skips level edges, so b.y
    // - a.y is not 0.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  if (!near) return inside ? -reach : reach;
  return inside ? -std::sqrt(best) : std::sqrt(best);
}

float Shape::PolylineDistance(Vector2 p, float reach) const {
  if (points_.empty()) return 1e9f;
  float best = (p - points_[0]).Length();
  for (size_t i = 1; i < points_.size(); ++i) {
    // Half the width is taken off at the end, so segments must be searched that much farther out.
    if (NearSegment(p, points_[i - 1], points_[i], reach + width_ / 2)) {
      best = std::min(best, SegmentDistance(p, points_[i - 1], points_[i]));
    }
  }
  return best - width_ / 2;
}

float Shape::ArcDistance(Vector2 p) const {
  const Vector2 d = p - centre_;
  float angle = std::atan2(d.y, d.x) / kDegreesToRadians - angle_;
  // Wraps the angle into one turn from the start of the arc: -30 becomes 330.
  angle -= 360.f * std::floor(angle / 360.f);
  if (angle <= sweep_) return std::abs(d.Length() - radius_) - width_ / 2;
  const Vector2 start = centre_ + Turn({radius_, 0}, angle_);
  const Vector2 end = centre_ + Turn({radius_, 0}, angle_ + sweep_);
  return std::min((p - start).Length(), (p - end).Length()) - width_ / 2;
}

Rect Shape::Bounds() const {
  switch (kind_) {
    case Kind::Rectangle: return {centre_.x - size_.x, centre_.y - size_.y, 2 * size_.x, 2 * size_.y};
    case Kind::Circle: return {centre_.x - radius_, centre_.y - radius_, 2 * radius_, 2 * radius_};
    case Kind::Ellipse: {
      // The larger radius on both axes covers the ellipse at any angle_, so the box may be looser
      // than needed.
      const float r = std::max(size_.x, size_.y);
      return {centre_.x - r, centre_.y - r, 2 * r, 2 * r};
    }
    case Kind::Polygon: return PointBounds(points_, 0);
    case Kind::Polyline: return PointBounds(points_, width_ / 2);
    case Kind::Arc: {
      const float r = radius_ + width_ / 2;
      return {centre_.x - r, centre_.y - r, 2 * r, 2 * r};
    }
  }
  return {};
}

}  // namespace engine
