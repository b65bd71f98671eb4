#pragma once
#include <string>

#include "platform/ui/Graphic.hpp"

namespace engine {

/// Where text sits in its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// UTF-8 text laid out by the backend in the object's rectangle.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 24;  ///< canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  /// Breaks lines at the rectangle's width; otherwise one line runs over.
  bool wrap = true;
  /// A band of `outlineColor` this many canvas units wide around the glyphs; 0: none.
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
  /// The outline follows `color` instead: dark under light text, light under dark text.
  bool outlineContrasts = false;

  void Populate(const DrawContext& context, DrawList& list) const override;
};

}  // namespace engine
