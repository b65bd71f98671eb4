/*
 * Builds the battle's objects in a scene and ties them together with plain pointers. The build
 * function makes the background and walls, then the status manager, hero, enemies and rebirth
 * staging, and last the dungeon manager, which needs the finished background. The helpers return
 * references to what they made, and the pointers other code needs are collected in the returned
 * struct. The upgrade tabs are connected in a separate step, which takes that struct and so has to
 * follow the build.
 */
#include "app/scene/BattleArea.hpp"

#include <algorithm>
#include <string>

#include "app/scene/CombatPrefabs.hpp"
#include "app/scene/DropItemPrefab.hpp"
#include "app/scene/EnemyPrefabs.hpp"
#include "app/scene/HeroPrefab.hpp"
#include "app/screens/ColorCueMarks.hpp"
#include "app/screens/MainScreenLayout.hpp"
#include "app/screens/UpgradeTabsLayout.hpp"
#include "combat/PlayerCharacter.hpp"
#include "enemies/EnemyManager.hpp"
#include "gameflow/BackgroundRepeat.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/LevelProgressLine.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/WeaponSlot.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "rebirth/RebirthController.hpp"
#include "rebirth/RebirthPortal.hpp"
#include "rebirth/RebirthWarlock.hpp"

namespace {

using engine::GameObject;
using engine::SpriteRenderer;

constexpr const char* kBackgroundLayer = "DungeonBackgound";
constexpr const char* kFlashSprite = "battle_flash";
constexpr const char* kHorizonSprite = "horizon_line";
// Comes to y = 2.0, one unit above the field's lower edge.
constexpr float kHorizonY = BattleField::kBottom + 1.0f;  // the pictures' wall meets their floor here

// A missing picture is logged and returned as null, so the scene is still built, with that
// renderer left without a sprite.
std::shared_ptr<const engine::Sprite> Sprite(engine::Scene& scene, const std::string& name) {
  auto sprite = scene.GetEngine().Render().FindSprite(name);
  if (!sprite) engine::Log::Warning("The battle area's sprite \"" + name + "\" is missing.");
  return sprite;
}

// The background draws behind everything of the world, on a layer of its own.
void RegisterBackgroundLayer(engine::RenderSystem& render) {
  auto& layers = render.sortingLayers;
  // The layer list belongs to the render system, not to the scene, so it may already hold this
  // layer when another scene is built; the search keeps it from being inserted twice.
  if (std::find(layers.begin(), layers.end(), kBackgroundLayer) == layers.end()) {
    layers.insert(layers.begin(), kBackgroundLayer);
  }
}

// A plain white picture for the flash over a change of background.
std::shared_ptr<const engine::Sprite> FlashSprite(engine::RenderSystem& render) {
  // A flash sprite registered earlier is reused, so building another battle area does not add a
  // second texture.
  if (auto sprite = render.FindSprite(kFlashSprite)) return sprite;
  engine::Texture texture;
  texture.name = kFlashSprite;
  texture.width = texture.height = 4;
  // One value for each pixel: 16 is the 4 by 4 set above, and the sprite's rect below covers the
  // same area. Change the three together.
  texture.pixels.assign(16, engine::PackRgba(engine::Color::White()));
  engine::Sprite sprite;
  sprite.name = kFlashSprite;
  sprite.texture = render.AddTexture(std::move(texture));
  sprite.rect = {0, 0, 4, 4};
  return render.AddSprite(std::move(sprite));
}

// The size is in world units and takes the place of the sprite's own, which is how the 4 by 4
// pixel flash covers the entire field. Everything made here shares the background layer, so the
// callers set sortingOrder to decide what lies on top within it.
SpriteRenderer& FieldRenderer(GameObject& object, std::shared_ptr<const engine::Sprite> sprite, engine::Vector2 size) {
  auto& renderer = object.AddComponent<SpriteRenderer>();
  renderer.sprite = std::move(sprite);
  renderer.sortingLayerName = kBackgroundLayer;
  renderer.useCustomSize = true;
  renderer.size = size;
  return renderer;
}

BackgroundRepeat& BuildBackground(engine::Scene& scene, const LevelTableLoader::Table& levels) {
  engine::RenderSystem& render = scene.GetEngine().Render();
  RegisterBackgroundLayer(render);
  const std::vector<DungeonLevelData::BackgroundTexture> blocks = levels.BlockBackgrounds();
  // 5.625 wide and 4 high; centred at y = 3 below, it spans y from 1 to 5.
  const engine::Vector2 size{BattleField::kWidth, BattleField::kTop - BattleField::kBottom};

  GameObject& object = scene.CreateObject("Background");
  object.transform.localPosition = {0, (BattleField::kTop + BattleField::kBottom) / 2, 0};
  // The first block's picture is shown from the start; a table without blocks leaves the renderer
  // empty.
  FieldRenderer(object, blocks.empty() ? nullptr : Sprite(scene, blocks.front().name), size);
  // The child takes its name from BackgroundRepeat's own constant and is in place before that
  // component is added.
  GameObject& effect = scene.CreateObject(BackgroundRepeat::EFFECT_CHILD, &object);
  SpriteRenderer& flash = FieldRenderer(effect, FlashSprite(render), size);
  // Fully transparent at first, so the flash stays unseen until its alpha is raised.
  flash.color.a = 0;
  flash.sortingOrder = 1;

  GameObject& horizon = scene.CreateObject("HorizonLine");
  horizon.transform.localPosition = {0, kHorizonY, 0};
  SpriteRenderer& line = FieldRenderer(horizon, Sprite(scene, kHorizonSprite), {BattleField::kWidth, 0.19f});
  // Above the picture (0) and the flash (1), so a flash does not cover the line.
  line.sortingOrder = 2;

  auto& background = object.AddComponent<BackgroundRepeat>();
  background.horizontalLineSpriteRenderer = &line;
  std::vector<std::shared_ptr<engine::Texture>> textures;
  // Kept in the order of the blocks, so the first texture belongs to the sprite already on the
  // renderer.
  for (const auto& block : blocks) textures.push_back(block.texture);
  background.SetTextures(std::move(textures));
  return background;
}

// Arrows and bolts end on these; nothing else collides with them.
void BuildWalls(engine::Scene& scene) {
  // The boxes are triggers: they report contacts without pushing anything back.
  const auto wall = [&](const char* name, engine::Vector2 position, engine::Vector2 size) {
    GameObject& object = scene.CreateObject(name);
    object.tag = "Wall";
    object.transform.localPosition = {position.x, position.y, 0};
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.size = size;
    box.isTrigger = true;
  };
  // Centred at x = 3.3125 and 1 wide, so its near face lies at 2.8125, exactly the field's right
  // edge. Its height of 4 matches the field's.
  wall("RightWall", {BattleField::kWidth / 2 + 0.5f, (BattleField::kTop + BattleField::kBottom) / 2}, {1, 4});
  // Centred at y = 0.85 and 0.4 high, so its top is at 1.05, which is 0.4 below the feet of the
  // figures. It reaches one unit past the field on either side.
  wall("Floor", {0, BattleField::kGroundY - 0.6f}, {BattleField::kWidth + 2, 0.4f});
  BuildPickupGround(scene, BattleField::kGroundY);
}

EnemyManager& BuildEnemies(engine::Scene& scene, const LevelTableLoader::Table& levels) {
  GameObject& root = scene.CreateObject("EnemyManager");
  auto& manager = root.AddComponent<EnemyManager>();
  for (int s = 0; s < 3; ++s) {
    GameObject& spot = scene.CreateObject("EnemySpawnSpot" + std::to_string(s), &root);
    // The index grows away from the hero: with spots 0.8 apart they stand at x = 0.4, 1.2 and 2.0.
    spot.transform.localPosition = {BattleField::kFirstSpotX + EnemyManager::SPOT_SPACING * static_cast<float>(s),
                                    BattleField::kGroundY, 0};
    manager.enemySpawnSpot.push_back(&spot);
  }
  manager.treasureEnemyData = levels.treasureEnemyData;
  auto prefabs = std::make_shared<EnemyPrefabs>(scene.GetEngine());
  prefabs->damagePopupTemplate = BuildDamagePopup;
  prefabs->dropItemTemplate = DropItemPrefab(scene.GetEngine());
  manager.fillColorSpriteArr = prefabs->FillColorSprites();
  // The lambda shares ownership of the prefabs, which keeps them alive after this function
  // returns, for as long as the manager holds the template.
  manager.enemyTemplatePrefab = [prefabs](const EnemyData& data) { return prefabs->Build(data); };
  return manager;
}

std::vector<std::shared_ptr<const engine::Sprite>> LevelIcons(engine::Scene& scene) {
  std::vector<std::shared_ptr<const engine::Sprite>> icons;
  // The position in this list becomes the index in the dungeon manager's icon array, so the order
  // matters. A missing picture still takes its place as null and does not shift the colours after
  // it.
  for (const char* colour : {"red", "green", "blue", "white", "black"}) {
    icons.push_back(Sprite(scene, std::string("level_icon_") + colour));
  }
  return icons;
}

DungeonManager& BuildDungeon(engine::Scene& scene, const LevelTableLoader::Table& levels, MainScreenLayout& frame,
                             BackgroundRepeat& background) {
  auto& dungeon = scene.CreateObject("DungeonManager").AddComponent<DungeonManager>();
  dungeon.dungeonLevelText = frame.levelText;
  auto& progress = scene.CreateObject("LevelProgressLine").AddComponent<LevelProgressLine>();
  progress.waveText = frame.progressWaveText;
  progress.milestoneText = frame.progressMilestoneText;
  progress.plate = frame.progressPlate;
  dungeon.dungenLevelIcon = frame.levelIcon;
  dungeon.dungenLevelIconArr = LevelIcons(scene);
  if (frame.levelIcon != nullptr) AddColorCueMark(frame.levelIcon->gameObject(), *frame.levelIcon, {12, -12}, 20);
  // The group goes on the icon's parent rather than on the icon, so it takes in whatever else
  // shares that box. With no icon, or an icon without a parent, the dungeon manager gets no group.
  if (GameObject* levelBox = frame.levelIcon != nullptr ? frame.levelIcon->gameObject().Parent() : nullptr) {
    dungeon.dungeonLevelCanvasGroup = &levelBox->AddComponent<engine::CanvasGroup>();
  }
  dungeon.backgroundRepeat = &background;
  dungeon.dungeonLevelDataArr = levels.dungeonLevelDataArr;
  dungeon.gameStartFlag = true;
  return dungeon;
}

// The hero's walk into the portal ends this far in front of it.
constexpr float kPortalX = BattleField::kHeroX + 1.1f;
// The warlock stops between the portal and the enemies' spots, which are empty by then.
constexpr float kWarlockX = BattleField::kFirstSpotX + 0.85f;
// Behind the hero, who steps into it.
constexpr int kPortalOrder = -5;
// From the warlock's feet to the orb of his staff as he casts, and the turn that points the spell
// from there down to the middle of the portal.
constexpr engine::Vector2 kBeamStart{-0.52f, 1.29f};
// Worked out from the positions above. The orb is at x = 1.25 - 0.52 = 0.73 and y = 1.45 + 1.29 =
// 2.74, and the portal stands at x = -0.2. Over those 0.93 units a slope of 34.7 degrees drops
// about 0.64, meeting the portal near y = 2.1, some 0.65 above the ground. Moving the portal, the
// warlock or the beam's start means working this angle out again.
constexpr float kBeamAngle = 34.7f;

// Makes a figure under its spot object, which carries the place on the ground, so the figure's own
// position stays relative to that spot. Figure can be any component with a rebirthController
// pointer. It is added after the renderer and the animator, so both are already on the object.
template <typename Figure>
Figure& RebirthFigure(engine::Scene& scene, GameObject& parent, const char* name, const char* sprite,
                      const char* controllerName, int order, RebirthController& controller) {
  GameObject& object = scene.CreateObject(name, &parent);
  auto& renderer = object.AddComponent<SpriteRenderer>();
  renderer.sprite = Sprite(scene, sprite);
  renderer.sortingLayerName = "Character";
  renderer.sortingOrder = order;
  // Without its controller the figure gets no animator and keeps showing the still sprite set
  // above.
  if (auto animation = scene.GetEngine().Animation().library.FindController(controllerName)) {
    object.AddComponent<engine::Animator>(animation);
  } else {
    engine::Log::Warning(std::string("The rebirth's controller \"") + controllerName + "\" is missing.");
  }
  auto& figure = object.AddComponent<Figure>();
  figure.rebirthController = &controller;
  return figure;
}

// The warlock has to be built before the beam, which is created as its child and so moves along
// with it.
RebirthController& BuildRebirth(engine::Scene& scene) {
  GameObject& root = scene.CreateObject("RebirthController");
  auto& controller = root.AddComponent<RebirthController>();
  GameObject& spot = scene.CreateObject("WarlockSpot", &root);
  spot.transform.localPosition = {kWarlockX, BattleField::kGroundY, 0};
  controller.rebirthWarlock = &RebirthFigure<RebirthWarlock>(scene, spot, "RebirthWarlock", "rebirth_warlock_idle_0",
                                                             "RebirthWarlock", 0, controller);
  // The spell runs from the orb of the raised staff to the portal's heart; the warlock's spell
  // clip shows it.
  GameObject& beam = scene.CreateObject("SpellBeam", &controller.rebirthWarlock->gameObject());
  beam.transform.localPosition = {kBeamStart.x, kBeamStart.y, 0};
  beam.transform.localRotation = kBeamAngle;
  auto& beamPicture = beam.AddComponent<SpriteRenderer>();
  beamPicture.sprite = Sprite(scene, "rebirth_spell_beam");
  beamPicture.sortingLayerName = "Character";
  beamPicture.sortingOrder = 1;
  // Invisible until the clip raises the alpha.
  beamPicture.color.a = 0;
  GameObject& portalSpot = scene.CreateObject("PortalSpot", &root);
  portalSpot.transform.localPosition = {kPortalX, BattleField::kGroundY, 0};
  controller.rebirthPortal = &RebirthFigure<RebirthPortal>(scene, portalSpot, "RebirthPortal", "hero_portal_spin_0",
                                                           "HeroPortal", kPortalOrder, controller);
  return controller;
}

}  // namespace

// The pointers in the result refer to objects that live in the scene, so they are of use only
// while the scene keeps those objects.
BattleArea BuildBattleArea(engine::Scene& scene, const LevelTableLoader::Table& levels, const WeaponTables& weapons,
                           const ArmorTables& armors, MainScreenLayout& frame) {
  BattleArea area;
  BackgroundRepeat& background = BuildBackground(scene, levels);
  BuildWalls(scene);
  // The status manager wakes before the hero, which takes its slots from it.
  area.status = &scene.CreateObject("PlayerStatusManager").AddComponent<PlayerStatusManager>();
  area.heroParts = BuildHero(scene, weapons, armors, {BattleField::kHeroX, BattleField::kGroundY});
  area.hero = area.heroParts.hero;
  // These links can be made only now, since the hero's parts did not exist when the status manager
  // was created.
  area.status->weaponSlot = area.heroParts.weaponSlot;
  area.status->armorSlot = area.heroParts.armorSlot;
  area.status->lifeBar = area.heroParts.lifeBar;
  area.status->lifeProgressBar = area.heroParts.lifeProgressBar;
  area.status->manaProgressBar = area.heroParts.manaProgressBar;
  area.status->playerCharacter = area.hero;
  area.enemies = &BuildEnemies(scene, levels);
  area.rebirth = &BuildRebirth(scene);
  // The group sits on the life bar's parent, so one alpha can act on everything under it. heroBars
  // stays null when there is no life bar or it has no parent.
  if (GameObject* bars = area.heroParts.lifeBar != nullptr ? area.heroParts.lifeBar->Parent() : nullptr) {
    area.heroBars = &bars->AddComponent<engine::CanvasGroup>();
  }
  area.dungeon = &BuildDungeon(scene, levels, frame, background);
  return area;
}

// Only pointers are set here, and a missing status manager or slot is skipped. The battle is taken
// as const, yet the objects it points to are changed.
void ConnectUpgradeTabs(const UpgradeTabsLayout& tabs, const BattleArea& battle) {
  if (battle.status != nullptr) {
    battle.status->statusTabController = tabs.statusTab;
    battle.status->equipmentTabController = tabs.equipmentTab;
    battle.status->characterInfoWindowController = tabs.characterInfo;
  }
  if (WeaponSlot* weapons = battle.heroParts.weaponSlot) {
    weapons->equipmentTabController = tabs.equipmentTab;
    weapons->weaponSwapController = tabs.weaponSwap;
  }
  if (ArmorSlot* armors = battle.heroParts.armorSlot) {
    armors->equipmentTabController = tabs.equipmentTab;
    // The same swap controller as the weapon slot's, so the two slots share one.
    armors->weaponSwapController = tabs.weaponSwap;
  }
}
