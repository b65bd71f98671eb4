#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.hpp"
#include "platform/render/Texture.hpp"

namespace engine {

class Engine;

/// Textures and sprites by name, and the draw list of a frame: the world seen by the cameras, then
/// the interface canvases above it.
class RenderSystem {
 public:
  /// Registers a texture under its name (replacing one of the same name) and gives it an id.
  std::shared_ptr<Texture> AddTexture(Texture texture);
  std::shared_ptr<Texture> FindTexture(std::string_view name) const;
  /// Registers a sprite under its name.
  std::shared_ptr<const Sprite> AddSprite(Sprite sprite);
  /// The named sprite, or null.
  std::shared_ptr<const Sprite> FindSprite(std::string_view name) const;

  /// Drawing order of the sorting layers, first drawn first.
  std::vector<std::string> sortingLayers{"Background", "Default", "Character", "Effect", "Foreground"};

  DrawList BuildDrawList(Engine& engine) const;

 private:
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
  std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
  uint64_t lastTextureId_ = 0;
};

}  // namespace engine
