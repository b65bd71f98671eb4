#pragma once
#include <memory>
#include <string>

#include "platform/Component.hpp"
#include "platform/Math.hpp"
#include "platform/render/Texture.hpp"

namespace engine {

/// Texture offset of a renderer's material (the scrolling background moves it every frame).
struct Material {
  Vector2 mainTextureOffset;
  std::shared_ptr<Texture> mainTexture;  ///< when set, drawn instead of the sprite's texture
};

/// Draws a sprite at its object's world transform.
class SpriteRenderer : public Component {
 public:
  std::shared_ptr<const Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  /// Layers draw in the order the render system lists them; then by `sortingOrder`.
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  Material material;
  /// When set, the sprite is stretched (or tiled for a repeating texture) to this size in world units.
  bool useCustomSize = false;
  Vector2 size;
};

}  // namespace engine
