#pragma once
#include <vector>

#include "platform/Math.hpp"

namespace engine {

/// A two-dimensional figure described by its signed distance, in texel-like units with y down.
/// Lines and arcs carry their own thickness, so every shape has an inside to fill.
class Shape {
 public:
  enum class Kind { Rectangle, Circle, Ellipse, Polygon, Polyline, Arc };

  /// A rectangle (x, y at its top left), with corners rounded by `cornerRadius`.
  static Shape Rectangle(Rect rect, float cornerRadius = 0);
  static Shape Circle(Vector2 centre, float radius);
  /// An ellipse of the given half-axes, turned by `angle` degrees (clockwise on screen).
  static Shape Ellipse(Vector2 centre, Vector2 radii, float angle = 0);
  /// A closed polygon; self-intersections fill by the even-odd rule.
  static Shape Polygon(std::vector<Vector2> points);
  /// A thick line with round ends.
  static Shape Line(Vector2 from, Vector2 to, float width);
  /// Thick connected segments with round joints and ends.
  static Shape Polyline(std::vector<Vector2> points, float width);
  /// A thick circular arc from `startAngle` to `endAngle` degrees (0 points right, 90 down), round ends.
  static Shape Arc(Vector2 centre, float radius, float startAngle, float endAngle, float width);

  Kind kind() const { return kind_; }
  /// Signed distance from `p` to the outline: negative inside.
  float Distance(Vector2 p) const;
  /// Distance(p) exactly where it is below `reach` in size; elsewhere a value of the same sign and
  /// at least about `reach` in size. Polygons and lines skip their far segments to get it.
  float DistanceWithin(Vector2 p, float reach) const;
  /// A rectangle holding the whole shape (x, y at its top left).
  Rect Bounds() const;

 private:
  explicit Shape(Kind kind) : kind_(kind) {}
  float EllipseDistance(Vector2 p) const;
  float PolygonDistance(Vector2 p, float reach) const;
  float PolylineDistance(Vector2 p, float reach) const;
  float ArcDistance(Vector2 p) const;

  Kind kind_;
  Vector2 centre_;
  Vector2 size_;  ///< half extents of a rectangle, radii of an ellipse
  float radius_ = 0;
  float angle_ = 0;
  float sweep_ = 0;
  float width_ = 0;
  std::vector<Vector2> points_;
};

}  // namespace engine
