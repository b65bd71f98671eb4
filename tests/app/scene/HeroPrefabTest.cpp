/*
 * Builds the hero from the source art, animations and gear tables and checks its gear, attacks and
 * skill effects in a small arena. The fixture loads pictures and clips first, then the tables, and
 * then places two walls, an enemy and the hero in an otherwise empty scene. Tests change gear or
 * fire animator triggers, step the engine, and look at the sprites, the recorded hits and the log.
 * A hit's colour carries the number of the weapon that dealt it, which is how hits are told apart.
 */
#include "app/scene/HeroPrefab.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/content/GearTableLoader.hpp"
#include "app/scene/BattleArea.hpp"
#include "combat/PlayerCharacter.hpp"
#include "core/Enums.hpp"
#include "enemies/Enemy.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/animation/AnimationLibrary.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Slider.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/WeaponSlot.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = SEALKEEP_SOURCE_ASSETS;

// Stands on the nearest spot and writes down the colour of every hit it takes.
struct TargetEnemy : Enemy {
  // Borrowed from the fixture; it has to be set before the first hit, because EnemyTakeDamage
  // writes through it.
  std::vector<ColorType>* hits = nullptr;
  // The empty start-up hooks keep the base enemy's own set-up from running on this bare object.
  // The damage is dropped as well, so the target can take hit after hit without losing life here.
  void Awake() override {}
  void Start() override {}
  void EnemyTakeDamage(ColorType color, float /*damage*/) override { hits->push_back(color); }
};

// The hero built from the real art, animations and gear tables, facing one enemy on the nearest
// spot, between the floor and the right wall.
struct HeroPrefabFixture : ::testing::Test {
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  HeroParts parts;
  std::vector<ColorType> hits;

  void SetUp() override {
    // The scene's builder does nothing, so the arena holds just what SetUp adds. The active scene
    // is read after a Step has followed the load.
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    scene = engine.scenes.ActiveScene();
    // The gear loaders below are handed the renderer, so the pictures are built into it
    // beforehand.
    for (const char* folder : {"hero", "gear", "combat"}) {
      engine::ShapeArt::BuildFolder(engine.Render(), kAssets / "art" / folder);
    }
    for (const char* folder : {"hero", "effects"}) {
      ASSERT_TRUE(engine.Animation().library.LoadDirectory(kAssets / "animation" / folder));
    }
    const WeaponTables weapons = GearTableLoader::LoadWeapons(kAssets, engine.Render());
    const ArmorTables armors = GearTableLoader::LoadArmors(kAssets, engine.Render());
    {
      // The scope closes before the next Step, so walls, enemy and hero are all in place when
      // their first frame runs.
      engine::Engine::BuildScope build(engine);
      Wall("Floor", {0, BattleField::kGroundY - 0.6f}, {BattleField::kWidth + 2, 0.4f});
      // With a box centred on its object, the inner face of this wall lies exactly at kWidth / 2:
      // the centre is 0.5 further out and the width is 1.
      Wall("RightWall", {BattleField::kWidth / 2 + 0.5f, 3}, {1, 4});
      engine::GameObject& enemy = scene->CreateObject("Enemy");
      enemy.tag = "Enemy";
      enemy.transform.localPosition = {BattleField::kFirstSpotX, BattleField::kGroundY, 0};
      auto& box = enemy.AddComponent<engine::BoxCollider2D>();
      box.isTrigger = true;
      box.size = {0.45f, 0.5f};
      // The offset is half the height of 0.5, which puts the lower edge of a centred box on the
      // ground line.
      box.offset = {0, 0.25f};
      enemy.AddComponent<TargetEnemy>().hits = &hits;
      parts = BuildHero(*scene, weapons, armors, {BattleField::kHeroX, BattleField::kGroundY});
    }
    engine.Step();
  }

  void Wall(const char* name, engine::Vector2 at, engine::Vector2 size) {
    engine::GameObject& wall = scene->CreateObject(name);
    wall.tag = "Wall";
    wall.transform.localPosition = {at.x, at.y, 0};
    auto& box = wall.AddComponent<engine::BoxCollider2D>();
    box.isTrigger = true;
    box.size = size;
  }

  // The slot is filled in before ChangeWeapon is called, so the hero changes over with the new
  // type already there. The colour takes the weapon type's number, which lets a test count the
  // hits of one weapon alone.
  void Hold(WeaponType type) {
    parts.weaponSlot->equippedWeaponType = type;
    parts.weaponSlot->equippedWeaponColorType = static_cast<ColorType>(ToInt(type));
    parts.hero->ChangeWeapon(type);
  }
};

TEST_F(HeroPrefabFixture, TheHeroWearsTheFirstLevelsOfTheTablesAndFindsItsSlotsByTag) {
  PlayerCharacter& hero = *parts.hero;
  EXPECT_EQ(engine.FindWithTag("Player"), &hero.gameObject());
  ASSERT_NE(engine.FindWithTag("WeaponSlot"), nullptr);
  // The component found by tag must be the very one the hero points to, not merely another slot of
  // the same kind.
  EXPECT_EQ(engine.FindWithTag("WeaponSlot")->GetComponent<WeaponSlot>(), hero.weapon);
  EXPECT_EQ(engine.FindWithTag("ArmorSlot")->GetComponent<ArmorSlot>(), hero.armor);
  EXPECT_EQ(hero.weapon->swordArr.size(), 11u);
  EXPECT_GT(hero.armor->equippedArmorDefence, 0);
  EXPECT_EQ(hero.weapon1Sr->sprite->name, "gear_sword_1");
  // Templates are looked up by name, from StaffBolt1 to StaffBolt11, so a renamed or absent level
  // fails with its number.
  for (int level = 1; level <= 11; ++level) {
    EXPECT_TRUE(hero.projectileObjectTemplates.count("StaffBolt" + std::to_string(level))) << level;
  }
  EXPECT_NE(hero.strengthAnimOverrideCon, nullptr);
  EXPECT_NE(hero.dexterityAnimOverrideCon, nullptr);
  EXPECT_NE(hero.intelligenceAnimOverrideCon, nullptr);
  EXPECT_FLOAT_EQ(parts.lifeBar->transform.localScale.x, kHeroLifeBarRestingScale);
  EXPECT_EQ(parts.lifeProgressBar->value(), 1);
  EXPECT_EQ(parts.manaProgressBar->value(), 1);
}

// The attack loops raise their hit events, and the aim points bring every shot onto the enemy.
TEST_F(HeroPrefabFixture, EveryWeaponsAttackLoopReachesTheNearestEnemy) {
  engine::LogCapture log;
  for (WeaponType type : {WeaponType::Sword, WeaponType::Bow, WeaponType::Staff}) {
    hits.clear();
    Hold(type);
    // Two hits of the weapon's own colour within three seconds show that the attack repeats and
    // was not played just once.
    engine.RunFor(3);
    // An arrow of the weapon before may still land after the swap.
    EXPECT_GE(std::count(hits.begin(), hits.end(), static_cast<ColorType>(ToInt(type))), 2) << ToInt(type);
  }
  for (const auto& entry : log.Entries()) EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.message;
}

TEST_F(HeroPrefabFixture, TheBowShowsTheBowsArrowAndAnArmorChangePlaysItsClips) {
  Hold(WeaponType::Bow);
  EXPECT_EQ(parts.hero->weapon1Sr->sprite->name, "gear_bow_1");
  EXPECT_EQ(parts.hero->projectile1Sr->sprite->name, "gear_arrow_1");
  parts.hero->ChangeArmor(ArmorType::Cloth);
  engine.RunFor(0.2);
  // Searching backwards from position 0 can match only at the start, so this tests for the prefix
  // and accepts whichever frame of the cloth clips is showing.
  EXPECT_EQ(parts.hero->characterSpriteRenderer->sprite->name.rfind("hero_cloth_", 0), 0u)
      << parts.hero->characterSpriteRenderer->sprite->name;
}

}  // namespace

// The aura and the strikes over the spots show while their skill charges and hits, and every
// picture is hidden again once the effect has played.
TEST_F(HeroPrefabFixture, EverySkillEffectShowsItsPicturesAndHidesThemAfterwards) {
  PlayerCharacter& hero = *parts.hero;
  ASSERT_NE(hero.bodyEffectAnimator, nullptr);
  ASSERT_NE(hero.skillEffectAnimator, nullptr);
  // Counts the pictures under an animator that can be seen: the sprite must be set and its alpha
  // above 0.05. A picture therefore counts as hidden whether it faded out or lost its sprite.
  const auto shown = [](const engine::Animator& animator) {
    int count = 0;
    for (const auto* renderer : animator.gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
      count += renderer->color.a > 0.05f && renderer->sprite != nullptr;
    }
    return count;
  };
  struct Case {
    const char* trigger;
    bool strike;  ///< also draws over the spots
    float at;     ///< when the strike is in full view
  };
  for (const Case c : {Case{"801", false, 0.2f}, Case{"803", true, 0.1f}, Case{"808", false, 0.3f},
                       Case{"816", true, 0.6f}, Case{"832", true, 0.6f}, Case{"848", true, 1.0f},
                       Case{"8XX", false, 0.3f}, Case{"800", false, 0.3f}, Case{"805", false, 0.3f},
                       Case{"817", false, 0.3f}, Case{"820", false, 0.3f}, Case{"821", false, 0.3f}}) {
    // A fresh capture for each case ties a logged error to the trigger that caused it.
    engine::LogCapture log;
    hero.bodyEffectAnimator->SetTrigger(c.trigger);
    // Without a strike the second animator gets no trigger, and the check below then expects it to
    // show nothing.
    if (c.strike) hero.skillEffectAnimator->SetTrigger(c.trigger);
    for (int frame = 0; frame < 12; ++frame) engine.Step();
    EXPECT_GT(shown(*hero.bodyEffectAnimator), 0) << c.trigger;
    // Goes on from frame 12 to the case's own moment at 60 frames a second. For 816, 0.6 s is
    // frame 36, so 24 more steps run; for 803, 0.1 s is frame 6, so none run and the strike is
    // looked at on frame 12.
    for (int frame = 12; frame < static_cast<int>(c.at * 60); ++frame) engine.Step();
    EXPECT_EQ(shown(*hero.skillEffectAnimator) > 0, c.strike) << c.trigger;
    // Another 2.5 s let the effect play out. The same hero serves all cases, so a picture left
    // showing would also spoil the counts of the next one.
    for (int frame = 0; frame < 150; ++frame) engine.Step();
    EXPECT_EQ(shown(*hero.bodyEffectAnimator), 0) << c.trigger;
    EXPECT_EQ(shown(*hero.skillEffectAnimator), 0) << c.trigger;
    for (const auto& entry : log.Entries()) EXPECT_NE(entry.level, engine::LogLevel::Error) << c.trigger << entry.message;
  }
}
