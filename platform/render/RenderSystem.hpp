#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/DrawList.hpp"
#include "platform/render/Texture.hpp"

namespace engine {

class Engine;
class Camera;
class CameraView;
class GameObject;
class SpriteRenderer;
class TextMesh;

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

  /// The camera that draws the world: enabled and active, of highest depth (the first found on a
  /// tie), in the active or the persistent scene; null when there is none.
  Camera* MainCamera(Engine& engine) const;
  /// Every awake camera, kept by the cameras themselves.
  void AddCamera(Camera& camera);
  void RemoveCamera(Camera& camera);

  /// The frame's picture: the world seen by the main camera, sorted by layer, order and hierarchy,
  /// cleared to the camera's background colour, then the interface above it.
  DrawList BuildDrawList(Engine& engine) const;

 private:
  struct WorldItem;
  /// The main camera found by walking the scenes, which settles ties of depth by scene order.
  Camera* MainCameraInSceneOrder(Engine& engine) const;
  void CollectWorld(const GameObject& object, std::vector<WorldItem>& out) const;
  /// Sort rank of a layer; a layer not listed draws just after "Default" and is reported once.
  int LayerRank(const std::string& layer) const;

  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
  std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
  std::vector<Camera*> cameras_;
  uint64_t lastTextureId_ = 0;
  mutable std::unordered_set<std::string> reportedLayers_;
};

}  // namespace engine
