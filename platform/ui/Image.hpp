#pragma once
#include <memory>

#include "platform/render/Texture.hpp"
#include "platform/ui/Graphic.hpp"

namespace engine {

/// A sprite (or, without one, a solid rectangle of `color`) stretched over the object's rectangle,
/// sliced into nine parts, or drawn only up to `fillAmount` (bars, cooldown covers).
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  /// Values of `fillOrigin` for each fill method.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };
  /// Texels at each edge of the sprite that slicing keeps at their size (rounded corners).
  struct Border {
    float left = 0, top = 0, right = 0, bottom = 0;
  };

  std::shared_ptr<const Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  /// The drawn part, 0 to 1 (values outside are clamped when drawn).
  float fillAmount = 1;
  bool fillClockwise = true;
  /// Keeps the sprite's proportions inside the rectangle, placed by the pivot.
  bool preserveAspect = false;
  Border border;

  /// Sizes the rectangle to the sprite's texels.
  void SetNativeSize();

  void Populate(const DrawContext& context, DrawList& list) const override;

 private:
  Rect AspectRect(const Rect& rect) const;
  /// One quad showing the part [u0, u1] x [v0, v1] (fractions, y down) of the rectangle.
  void AppendQuad(const DrawContext& context, const Rect& rect, Rect part, DrawList& list) const;
  void AppendSliced(const DrawContext& context, DrawList& list) const;
  void AppendRadial(const DrawContext& context, const Rect& rect, float amount, DrawList& list) const;
};

}  // namespace engine
