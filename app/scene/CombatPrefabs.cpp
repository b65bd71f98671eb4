/*
 * Fills empty root objects with the parts of the battle's short-lived things: damage numbers,
 * projectiles and the melee hit area. Each builder takes a root made by its caller and adds
 * components to it, so the builders can serve as prefabs. Projectiles get a trigger box and a body
 * that differ mainly in size and gravity.
 */
#include "app/scene/CombatPrefabs.hpp"

#include <utility>

#include "app/screens/ColorCueMarks.hpp"
#include "combat/DamagePopup.hpp"
#include "combat/MeleeCollider.hpp"
#include "combat/ParabolaProjectile.hpp"
#include "combat/Projectile.hpp"
#include "combat/StraightProjectile.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"

namespace {

constexpr const char* kEffectLayer = "Effect";

engine::SpriteRenderer& AddSprite(engine::GameObject& object, const std::string& spriteName) {
  auto& renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer.sprite = object.GetEngine().Render().FindSprite(spriteName);
  renderer.sortingLayerName = kEffectLayer;
  return renderer;
}

void AddTrigger(engine::GameObject& object, engine::Vector2 size) {
  auto& box = object.AddComponent<engine::BoxCollider2D>();
  box.size = size;
  box.isTrigger = true;
}

// A scale of 0 keeps a projectile from falling, while 1 gives it the full pull of gravity.
void AddBody(engine::GameObject& object, float gravityScale) {
  auto& body = object.AddComponent<engine::Rigidbody2D>();
  body.gravityScale = gravityScale;
  // The projectile turns itself along its flight.
  body.freezeRotation = true;
}

// Shared by the bolt and the sword beam, which differ only in picture and box size.
StraightProjectile& BuildStraight(engine::GameObject& root, const std::string& spriteName, engine::Vector2 size) {
  root.tag = "Projectile";
  root.AddComponent<Projectile>();
  AddBody(root, 0);
  AddTrigger(root, size);
  auto& straight = root.AddComponent<StraightProjectile>();
  straight.spriteRenderer = &AddSprite(root, spriteName);
  return straight;
}

}  // namespace

void BuildDamagePopup(engine::GameObject& root) {
  engine::GameObject& textObject = root.GetScene().CreateObject("Text", &root);
  textObject.transform.localScale = {kDamagePopupTextScale, kDamagePopupTextScale, 1};
  auto& text = textObject.AddComponent<engine::TextMesh>();
  text.fontSize = DamagePopup::NORMAL_FONT_SIZE;
  text.sortingLayerName = kEffectLayer;
  root.AddComponent<DamagePopup>();
  AddDamagePopupCueMark(root);
}

void BuildArrowProjectile(engine::GameObject& root) {
  root.tag = "Projectile";
  root.AddComponent<Projectile>();
  // Gravity acts on the arrow, which bends its flight into an arc.
  AddBody(root, 1);
  AddTrigger(root, {0.45f, 0.1f});
  AddSprite(root, "projectile_arrow");
  root.AddComponent<ParabolaProjectile>();
}

engine::Prefab MagicBoltPrefab(std::string spriteName) {
  // The closure owns its copy of the name, so the prefab can be used long after the caller's
  // string is gone.
  return [spriteName = std::move(spriteName)](engine::GameObject& root) {
    BuildStraight(root, spriteName, {0.25f, 0.2f});
  };
}

void BuildSwordBeamProjectile(engine::GameObject& root) {
  BuildStraight(root, "projectile_sword_beam", {0.35f, 1.0f});
}

void BuildMeleeCollider(engine::GameObject& root) {
  auto& box = root.AddComponent<engine::BoxCollider2D>();
  // The offset below is half of this size, so the box runs from the root's origin to the full
  // width and height instead of being centred on it.
  box.size = {kMeleeBaseWidth, kMeleeHeight};
  // Reaches forward from the hero's position, not both ways.
  box.offset = {kMeleeBaseWidth / 2, kMeleeHeight / 2};
  box.isTrigger = true;
  // At zero scale the box covers no area, so it can hit nothing until the root is scaled up.
  root.transform.localScale = {0, 0, 0};
  root.AddComponent<MeleeCollider>();
}
