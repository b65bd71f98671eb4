/*
 * Scrolls a background picture sideways by shifting its texture offset. Start picks the picture
 * from the saved dungeon level, Update then moves it each frame while goFlag is set, and
 * ChangeMainTexture swaps it under a flash. Scrolling and swapping do nothing until Start has set
 * thisMaterial.
 */
#include "gameflow/BackgroundRepeat.hpp"

#include <cmath>

#include "gameflow/DungeonManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/tween/TweenShortcuts.hpp"

namespace {
constexpr int BLOCK_COUNT = 10;
}

void BackgroundRepeat::Awake() {
  bgRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
  if (engine::GameObject* effect = gameObject().Find(EFFECT_CHILD)) {
    bgEffectSpriteRenderer = effect->GetComponent<engine::SpriteRenderer>();
  }
  if (engine::SpriteRenderer* renderer = bgRenderer.Get()) {
    renderer->sortingLayerName = sortingLayerName;
    renderer->sortingOrder = orderInLayer;
  }
}

// Ten levels share one picture: level 25 gives 2.5, rounded up to block 3, index 2. In test mode
// the saved number is the block itself. Blocks outside 1 to 10, such as level 101's block 11, fall
// back to index 0.
int BackgroundRepeat::TextureIndex(int32_t savedLevel, bool isTest) {
  const int block = isTest ? savedLevel : static_cast<int>(std::ceil(savedLevel * 0.1));
  return block >= 1 && block <= BLOCK_COUNT ? block - 1 : 0;
}

void BackgroundRepeat::Start() {
  engine::KeyValueFile save(GetEngine().Services().Platform().PersistentDataPath(), DungeonManager::SAVE_FILE);
  const int index = TextureIndex(save.Read<int32_t>(DungeonManager::DUNGEON_LEVEL_KEY, 1), isTest);
  engine::SpriteRenderer* renderer = bgRenderer.Get();
  if (renderer != nullptr && index < static_cast<int>(bgTextureArr.size())) {
    renderer->material.mainTexture = bgTextureArr[index];
  }
  if (isLodingScene) {
    goFlag = true;
  } else if (DungeonManager* dungeon = DungeonManager::instance) {
    // A table shorter than the picture index keeps the authored tint rather than reading past it.
    if (index < static_cast<int>(dungeon->dungeonLevelDataArr.size())) {
      dungeon->ChangeBackgroundColorAllDirect(dungeon->dungeonLevelDataArr[index].backgroundColor);
    }
  }
  moveForward = true;
  // Points into the renderer's own material, so offset changes reach what is drawn; the pointer is
  // valid only while that renderer lives.
  thisMaterial = renderer != nullptr ? &renderer->material : nullptr;
}

void BackgroundRepeat::Update() {
  if (!goFlag) return;
  if (moveForward) {
    MoveForward();
  } else {
    MoveBackward();
  }
}

void BackgroundRepeat::SetBackGroundMoving(bool goFlag_, bool moveForward_) {
  goFlag = goFlag_;
  moveForward = moveForward_;
}

void BackgroundRepeat::MoveForward() { Scroll(1.0f); }
void BackgroundRepeat::MoveBackward() { Scroll(-1.0f); }

void BackgroundRepeat::Scroll(float direction) {
  if (thisMaterial == nullptr) return;
  // Scaling by deltaTime keeps the speed the same at any frame rate.
  thisMaterial->mainTextureOffset.x += direction * scrollSpeed * GetEngine().time.deltaTime;
  thisMaterial->mainTextureOffset.y = 0;
}

void BackgroundRepeat::ChangeMainTexture(std::shared_ptr<engine::Texture> texture) {
  // Asking for the picture already shown returns early, so no flash plays.
  if (thisMaterial == nullptr || thisMaterial->mainTexture == texture) return;
  if (engine::SpriteRenderer* effect = bgEffectSpriteRenderer.Get()) {
    // Two yoyo loops fade in for 0.25 s and back out for 0.25 s.
    engine::DOFade(*effect, 1.0f, 0.25f).SetLoops(2, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutExpo);
  }
  // The swap lands at the flash's peak, which hides the change. The lambda's copy of the pointer
  // keeps the texture alive until then.
  GetEngine().scheduler.DelayedCall(
      0.25f, [this, texture] { if (thisMaterial != nullptr) thisMaterial->mainTexture = texture; }, this, true);
}
