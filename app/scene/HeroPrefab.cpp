#include "app/scene/HeroPrefab.hpp"

#include <string>
#include <utility>

#include "app/scene/CombatPrefabs.hpp"
#include "app/scene/EnemyPrefabs.hpp"
#include "combat/PlayerCharacter.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/WeaponSlot.hpp"

namespace {

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector2;

constexpr const char* kCharacterLayer = "Character";
constexpr const char* kHeroController = "Hero";

// The rig's joints, where the art draws them.
constexpr Vector2 kArmJoint{0.03125f, 0.640625f};
constexpr Vector2 kHandJoint{0, -0.2421875f};

// Aim points, from the hero's feet. Arrows leave about 15 degrees up and fall onto the nearest
// enemy; bolts fly nearly level, a little downwards, through the whole line.
constexpr Vector2 kParabolaTarget{4.0f, 1.6f};
constexpr Vector2 kStraightTarget{4.0f, 0.25f};
// The arrow rain: a volley high above the spots, falling onto their ground. The rain leaves the
// target along its facing and spreads 1.5 units to the right of it, so the target stands above
// the nearest spot and faces steeply down: the arrows land across the three spots.
constexpr Vector2 kTopTarget{1.45f, 3.4f};
constexpr float kTopTargetFacing = -75.0f;
constexpr Vector2 kBottomTarget{2.5f, 0.0f};
constexpr float kArrowSpeed = 5.0f;
constexpr float kBoltSpeed = 4.0f;

// Below the popups and panels, like the enemies' bars.
constexpr int kBarCanvasOrder = -10;
constexpr float kBarRise = 1.45f;
constexpr Vector2 kBarSize{64, 5};
constexpr float kBarFrame = 2;
constexpr float kBarGap = 3;

std::shared_ptr<const engine::Sprite> Sprite(engine::Scene& scene, const std::string& name) {
  auto sprite = scene.GetEngine().Render().FindSprite(name);
  if (!sprite) engine::Log::Warning("The hero's sprite \"" + name + "\" is missing.");
  return sprite;
}

GameObject& Part(engine::Scene& scene, const char* name, GameObject& parent, Vector2 position) {
  GameObject& child = scene.CreateObject(name, &parent);
  child.transform.localPosition = {position.x, position.y, 0};
  return child;
}

SpriteRenderer& Picture(GameObject& object, std::shared_ptr<const engine::Sprite> sprite, int order) {
  auto& renderer = object.AddComponent<SpriteRenderer>();
  renderer.sprite = std::move(sprite);
  renderer.sortingLayerName = kCharacterLayer;
  renderer.sortingOrder = order;
  return renderer;
}

engine::Image& BarImage(GameObject& bar, const char* name, std::shared_ptr<const engine::Sprite> sprite, Vector2 size) {
  GameObject& object = bar.GetScene().CreateObject(name, &bar);
  engine::RectTransform::Of(object).sizeDelta = size;
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.raycastTarget = false;
  return image;
}

// One bar: its frame and a fill that the slider cuts to the fraction. Drawn at `scale`, so its
// rectangles are laid out at 1 / scale.
engine::Slider& Bar(engine::Scene& scene, GameObject& parent, const char* name, const char* fillSprite, float scale,
                    float y) {
  const float units = 1 / scale;
  GameObject& bar = scene.CreateObject(name, &parent);
  bar.transform.localScale = {scale, scale, 1};
  auto& rect = engine::RectTransform::Of(bar);
  rect.sizeDelta = kBarSize * units;
  rect.anchoredPosition = {0, y};
  BarImage(bar, "BackgroundImage", Sprite(scene, "hero_bar_back"),
           Vector2{kBarSize.x + 2 * kBarFrame, kBarSize.y + 2 * kBarFrame} * units);
  engine::Image& fill = BarImage(bar, "FillImage", Sprite(scene, fillSprite), kBarSize * units);
  fill.type = engine::Image::Type::Filled;
  fill.fillMethod = engine::Image::FillMethod::Horizontal;
  auto& slider = bar.AddComponent<engine::Slider>();
  slider.interactable = false;
  slider.fillRect = engine::WeakRef<engine::RectTransform>(fill.gameObject().GetComponent<engine::RectTransform>());
  slider.SetValueWithoutNotify(1);
  return slider;
}

void BuildBars(engine::Scene& scene, GameObject& root, HeroParts& parts) {
  GameObject& canvas = scene.CreateObject("HeroBarCanvas", &root);
  canvas.AddComponent<engine::Canvas>().sortingOrder = kBarCanvasOrder;
  GameObject& bars = scene.CreateObject("HeroBars", &canvas);
  engine::RectTransform::Of(bars).sizeDelta = {kBarSize.x, 2 * kBarSize.y + kBarGap};
  auto& follow = bars.AddComponent<LifeBarFollow>();
  follow.target = &root;
  follow.offset = {0, kBarRise};
  const float step = (kBarSize.y + kBarGap) / 2;
  parts.lifeProgressBar = &Bar(scene, bars, "LifeBar", "hero_life_fill", kHeroLifeBarRestingScale, step);
  parts.lifeBar = &parts.lifeProgressBar->gameObject();
  parts.manaProgressBar = &Bar(scene, bars, "ManaBar", "hero_mana_fill", 1, -step);
}

WeaponSlot& BuildWeaponSlot(engine::Scene& scene, const WeaponTables& weapons) {
  GameObject& object = scene.CreateObject("WeaponSlot");
  object.tag = "WeaponSlot";
  return object.AddComponent<WeaponSlot>(weapons.swordArr, weapons.bowArr, weapons.staffArr);
}

ArmorSlot& BuildArmorSlot(engine::Scene& scene, const ArmorTables& armors) {
  GameObject& object = scene.CreateObject("ArmorSlot");
  object.tag = "ArmorSlot";
  return object.AddComponent<ArmorSlot>(armors.plateArr, armors.leatherArr, armors.clothArr);
}

void AddClipSets(engine::Scene& scene, PlayerCharacter& hero) {
  const engine::AnimationLibrary& library = scene.GetEngine().Animation().library;
  const auto set = [&](const char* name) {
    auto clipSet = library.FindClipSet(name);
    if (!clipSet) engine::Log::Warning(std::string("The hero's clip set \"") + name + "\" is missing.");
    return clipSet;
  };
  hero.strengthAnimOverrideCon = set("Hero_Plate");
  hero.dexterityAnimOverrideCon = set("Hero_Leather");
  hero.intelligenceAnimOverrideCon = set("Hero_Cloth");
}

// Each staff record names the template of its bolt; the bolt shows the record's picture.
void AddBoltTemplates(PlayerCharacter& hero, const WeaponTables& weapons) {
  for (const Weapon& staff : weapons.staffArr) {
    if (staff.projectileObject.empty()) continue;
    hero.projectileObjectTemplates[staff.projectileObject] =
        staff.projectileSprite ? MagicBoltPrefab(staff.projectileSprite->name) : MagicBoltPrefab();
  }
}

// Where the effects over the enemies' spots rest, from the hero's feet; the spots stand 1.7 to 3.3
// in front of it. The clips move the slash, the shards and the meteor themselves.
struct EffectPart {
  const char* name;
  Vector2 position;
};
constexpr EffectPart kSkillEffectParts[] = {
    {"Slash", {1.0f, 0.7f}},  {"Cloud", {2.5f, 1.7f}}, {"Frost", {2.5f, 0.12f}}, {"Poison", {2.5f, -0.1f}},
    {"Meteor", {0.2f, 3.7f}}, {"Blast", {2.45f, 0.3f}}, {"Shard0", {0, 0}},       {"Shard1", {0, 0}},
    {"Shard2", {0, 0}},       {"Shard3", {0, 0}},       {"Shard4", {0, 0}},       {"Shard5", {0, 0}},
    {"Shard6", {0, 0}},       {"Shard7", {0, 0}},
};

engine::Animator* EffectAnimator(engine::Scene& scene, GameObject& object, const char* controllerName) {
  auto controller = scene.GetEngine().Animation().library.FindController(controllerName);
  if (!controller) {
    engine::Log::Warning(std::string("The hero's effect controller \"") + controllerName + "\" is missing.");
    return nullptr;
  }
  return &object.AddComponent<engine::Animator>(controller);
}

SpriteRenderer& EffectPicture(GameObject& object, const char* layer, int order) {
  SpriteRenderer& renderer = Picture(object, nullptr, order);
  renderer.sortingLayerName = layer;
  renderer.color.a = 0;  // the effect clips show it
  return renderer;
}

// The aura behind the hero's body, and the big strikes drawn over the enemies.
void BuildSkillEffects(engine::Scene& scene, GameObject& root, PlayerCharacter& hero) {
  GameObject& body = Part(scene, "BodyEffect", root, {0, 0});
  EffectPicture(body, kCharacterLayer, -1);
  // Thrust's strike, at sword height; its clip pushes it forward along x at each thrust.
  EffectPicture(Part(scene, "Strike", body, {0.5f, 0.55f}), "Effect", 0);
  hero.bodyEffectAnimator = EffectAnimator(scene, body, "HeroBodyEffect");

  GameObject& skill = Part(scene, "SkillEffect", root, {0, 0});
  int order = 0;
  for (const EffectPart& part : kSkillEffectParts) {
    EffectPicture(Part(scene, part.name, skill, part.position), "Effect", order++);
  }
  hero.skillEffectAnimator = EffectAnimator(scene, skill, "HeroSkillEffect");
}

}  // namespace

HeroParts BuildHero(engine::Scene& scene, const WeaponTables& weapons, const ArmorTables& armors, Vector2 feet) {
  HeroParts parts;
  parts.weaponSlot = &BuildWeaponSlot(scene, weapons);
  parts.armorSlot = &BuildArmorSlot(scene, armors);

  GameObject& root = scene.CreateObject("Player");
  root.tag = "Player";
  root.transform.localPosition = {feet.x, feet.y, 0};
  if (auto controller = scene.GetEngine().Animation().library.FindController(kHeroController)) {
    root.AddComponent<engine::Animator>(controller);
  } else {
    engine::Log::Warning("The hero's controller \"Hero\" is missing.");
  }

  Picture(Part(scene, "Shadow", root, {0, 0}), Sprite(scene, "hero_shadow"), 0);
  GameObject& rig = Part(scene, "Rig", root, {0, 0});
  SpriteRenderer& body = Picture(Part(scene, "Body", rig, {0, 0}), Sprite(scene, "hero_plate_body"), 1);
  GameObject& arm = Part(scene, "Arm", rig, kArmJoint);
  SpriteRenderer& armPicture = Picture(arm, Sprite(scene, "hero_plate_arm"), 4);
  GameObject& hand = Part(scene, "Hand", arm, kHandJoint);
  SpriteRenderer& weaponPicture = Picture(Part(scene, "Weapon", hand, {0, 0}), parts.weaponSlot->currentSwordData.sprite, 2);
  SpriteRenderer& arrowPicture = Picture(Part(scene, "Arrow", hand, {0, 0}), parts.weaponSlot->currentBowData.projectileSprite, 3);
  arrowPicture.color.a = 0;  // the bow animations show it

  auto& hero = root.AddComponent<PlayerCharacter>();
  hero.playerCharacterTransform = &root;
  hero.weapon = parts.weaponSlot;
  hero.armor = parts.armorSlot;
  hero.characterSpriteRenderer = &body;
  hero.characterArmSpriteRenderer = &armPicture;
  hero.weapon1Sr = &weaponPicture;
  hero.projectile1Sr = &arrowPicture;
  AddClipSets(scene, hero);

  hero.damagePopupTemplate = BuildDamagePopup;
  hero.parabolaProjectileTemplate = BuildArrowProjectile;
  hero.skill802SwordBeamProjectileTemplate = BuildSwordBeamProjectile;
  AddBoltTemplates(hero, weapons);
  hero.parabolaProjectileSpeed = kArrowSpeed;
  hero.straightProjectileSpeed = kBoltSpeed;

  // The launch points ride on the hand; turning them to aim leaves the animated hand alone.
  hero.throwerTransform = &Part(scene, "Thrower", hand, {0, 0});
  hero.projectile1Transform = &Part(scene, "Projectile1", hand, {0, 0});
  hero.parabolaTargetTransform = &Part(scene, "ParabolaTarget", root, kParabolaTarget);
  hero.straightTargetTransform = &Part(scene, "StraightTarget", root, kStraightTarget);
  hero.topTargetTransform = &Part(scene, "TopTarget", root, kTopTarget);
  hero.topTargetTransform->transform.localRotation = kTopTargetFacing;
  hero.bottomTargetTransform = &Part(scene, "BottomTarget", root, kBottomTarget);
  hero.meleeCollider = &scene.Instantiate(BuildMeleeCollider, "MeleeCollider", &root);
  BuildSkillEffects(scene, root, hero);

  BuildBars(scene, root, parts);
  parts.hero = &hero;
  return parts;
}
