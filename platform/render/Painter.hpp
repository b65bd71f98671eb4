#pragma once
#include <vector>

#include "platform/Math.hpp"
#include "platform/render/Paint.hpp"
#include "platform/render/Shape.hpp"
#include "platform/render/Texture.hpp"

namespace engine {

/// Draws anti-aliased shapes into a texture, blending over what is there. Coordinates are texels,
/// (0, 0) at the top left, y down; texel (x, y) covers [x, x + 1) x [y, y + 1). Angles are degrees,
/// clockwise on screen. Bumps the texture's version when done so that backends upload it again.
class Painter {
 public:
  /// A 2D affine map from shape space to texels: x' = a x + c y + tx, y' = b x + d y + ty.
  struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform Translate(Vector2 offset);
    /// Turns by `degrees` (clockwise on screen) about `origin`.
    static Transform Rotate(float degrees, Vector2 origin = {});
    static Transform Scale(Vector2 factors, Vector2 origin = {});
    /// This map followed by `next`.
    Transform Then(const Transform& next) const;
    Vector2 Apply(Vector2 p) const;
    Transform Inverse() const;
    /// Texels per shape unit (the mean of the two axes).
    float UnitScale() const;
  };

  explicit Painter(Texture& target);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  /// Applied to every shape and paint drawn from now on.
  Transform transform;
  /// Texels outside are left untouched; the whole texture at first.
  Rect clip;
  /// Shapes crossing an edge of `clip` reappear at the opposite edge (seamless repeating textures).
  bool wrap = false;

  /// Sets every texel of the clip to `color`, without blending.
  void Clear(Color color);
  void Fill(const Shape& shape, const Paint& paint);
  /// Draws the outline of `shape`, `width` thick and centred on it.
  void Stroke(const Shape& shape, float width, const Paint& paint);

  void FillRect(Rect rect, const Paint& paint) { Fill(Shape::Rectangle(rect), paint); }
  void StrokeRect(Rect rect, float width, const Paint& paint) { Stroke(Shape::Rectangle(rect), width, paint); }
  void FillRoundedRect(Rect rect, float radius, const Paint& paint) { Fill(Shape::Rectangle(rect, radius), paint); }
  void FillCircle(Vector2 centre, float radius, const Paint& paint) { Fill(Shape::Circle(centre, radius), paint); }
  void StrokeCircle(Vector2 centre, float radius, float width, const Paint& paint) {
    Stroke(Shape::Circle(centre, radius), width, paint);
  }
  void FillEllipse(Vector2 centre, Vector2 radii, const Paint& paint, float angle = 0) {
    Fill(Shape::Ellipse(centre, radii, angle), paint);
  }
  void FillPolygon(std::vector<Vector2> points, const Paint& paint) { Fill(Shape::Polygon(std::move(points)), paint); }
  void DrawLine(Vector2 from, Vector2 to, float width, const Paint& paint) { Fill(Shape::Line(from, to, width), paint); }
  void DrawArc(Vector2 centre, float radius, float startAngle, float endAngle, float width, const Paint& paint) {
    Fill(Shape::Arc(centre, radius, startAngle, endAngle, width), paint);
  }

  /// A soft light from the upper left over the shape, `strength` 0..1.
  void Highlight(const Shape& shape, float strength);
  /// A soft shadow over the lower part of the shape, `strength` 0..1.
  void Shade(const Shape& shape, float strength);

  /// Blends `color` over texel (x, y) with the given coverage; ignores texels outside the clip.
  void Blend(int x, int y, Color color, float coverage = 1);

  /// `color` with its light reduced by `amount` (0..1), alpha kept.
  static Color Darker(Color color, float amount);
  /// `color` moved toward white by `amount` (0..1), alpha kept.
  static Color Lighter(Color color, float amount);

 private:
  /// Fills the shape, or with `strokeWidth` > 0 the band of that width about its outline.
  void Cover(const Shape& shape, float strokeWidth, const Paint& paint);
  void CoverShifted(const Shape& shape, float strokeWidth, const Paint& paint, Rect texels, Vector2 shift);

  Texture& target_;
};

}  // namespace engine
