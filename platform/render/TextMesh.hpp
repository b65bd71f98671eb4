#pragma once
#include <string>

#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace engine {

/// Text drawn in the world at its object's position (damage numbers, labels over figures).
class TextMesh : public Component {
 public:
  std::string text;
  Color color = Color::White();
  float fontSize = 0.4f;  ///< world units
  bool bold = true;
  /// A band of `outlineColor` this many world units wide around the glyphs, fading with `color`.
  float outlineWidth = 0;
  Color outlineColor = Color::Black();
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
};

}  // namespace engine
