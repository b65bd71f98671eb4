/*
 * Builds the template of a falling pickup and the floor that catches it, two boxes whose category
 * and mask bits name each other, so that pickups meet the floor's category and no other.
 */
#include "app/scene/DropItemPrefab.hpp"

#include <memory>
#include <string>
#include <vector>

#include "enemies/DropItem.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace {

constexpr float kGroundThickness = 0.4f;
constexpr float kGroundWidth = 40.0f;

}  // namespace

engine::Prefab DropItemPrefab(engine::Engine& engine) {
  std::vector<std::shared_ptr<const engine::Sprite>> sprites;
  for (std::string_view name : kDropItemSprites) {
    // An empty name still takes its place, which keeps the position equal to the item index: 18 is
    // null and 19 is the evasion cloak.
    sprites.push_back(name.empty() ? nullptr : engine.Render().FindSprite(std::string(name)));
  }
  return [sprites](engine::GameObject& root) {
    auto& renderer = root.AddComponent<engine::SpriteRenderer>();
    renderer.sortingLayerName = "Effect";
    renderer.useCustomSize = true;
    renderer.size = {kDropItemSize, kDropItemSize};
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.freezeRotation = true;
    auto& box = root.AddComponent<engine::BoxCollider2D>();
    box.size = {kDropItemSize, kDropItemSize};
    box.categoryBits = kPickupCategory;
    box.maskBits = kPickupGroundCategory;
    root.AddComponent<DropItem>().spriteArr = sprites;
  };
}

void BuildPickupGround(engine::Scene& scene, float y) {
  engine::GameObject& ground = scene.CreateObject("PickupGround");
  // The box is centred on its object, so for y = 2 the centre goes to 1.8 and the top lies at 2.
  ground.transform.localPosition = {0, y - kGroundThickness / 2, 0};
  auto& box = ground.AddComponent<engine::BoxCollider2D>();
  box.size = {kGroundWidth, kGroundThickness};
  box.categoryBits = kPickupGroundCategory;
  box.maskBits = kPickupCategory;
}
