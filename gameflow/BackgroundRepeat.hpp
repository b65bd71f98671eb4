#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/render/SpriteRenderer.hpp"

/// The endlessly scrolling dungeon background: one picture per block of ten levels, moved by its
/// material's texture offset while the hero runs, with a flash over a change of picture.
class BackgroundRepeat : public engine::Component {
 public:
  static constexpr const char* EFFECT_CHILD = "BGEffect";

  float scrollSpeed = 0.2f;
  /// The copy on the title and loading screen scrolls from the start and takes no level colour.
  bool isLodingScene = false;
  bool goFlag = false;
  bool moveForward = false;
  std::string sortingLayerName = "DungeonBackgound";
  int32_t orderInLayer = 0;
  engine::WeakRef<engine::SpriteRenderer> bgRenderer;
  engine::WeakRef<engine::SpriteRenderer> bgEffectSpriteRenderer;
  engine::WeakRef<engine::SpriteRenderer> horizontalLineSpriteRenderer;
  /// Shows the saved level's own number as the picture index instead of its block.
  bool isTest = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void SetBackGroundMoving(bool goFlag, bool moveForward);
  void MoveForward();
  void MoveBackward();
  void AddScrollSpeed(float value) { scrollSpeed += value; }
  /// Swaps the picture under a flash; nothing when it already shows.
  void ChangeMainTexture(std::shared_ptr<engine::Texture> texture);

  /// One picture per block of ten levels, indices 0 to 9.
  void SetTextures(std::vector<std::shared_ptr<engine::Texture>> textures) { bgTextureArr = std::move(textures); }
  /// The picture index for a saved level: its block of ten (or, when testing, the level itself)
  /// less one, and 0 outside the ten blocks.
  static int TextureIndex(int32_t savedLevel, bool isTest);
  engine::Material* Material() const { return thisMaterial; }

 private:
  void Scroll(float direction);

  engine::Material* thisMaterial = nullptr;
  std::vector<std::shared_ptr<engine::Texture>> bgTextureArr;
};
