/*
 * Plays enemy waves in a small scene and checks spawning, colours, damage, death and the hand-over
 * to the next wave. The fixture wires the managers, a hero and three spots; a test then sets up a
 * level with StartLevel, brings in a wave with Spawn, reads the field through OnSpots and removes
 * enemies with Kill or ClearField. Kill goes through damage and the death animation, so the
 * manager reacts as in play, while ClearField resets the field without that. Engine time moves
 * only when a test steps or runs it, and scripted random draws pin down the results that depend on
 * chance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/EnemyPrefabs.hpp"
#include "combat/DamagePopup.hpp"
#include "combat/PlayerCharacter.hpp"
#include "enemies/Enemy.hpp"
#include "enemies/EnemyManager.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "rebirth/RebirthController.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/render/CameraView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/WeaponSlot.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSlot.hpp"

namespace {

// Attack damage is fixed at 20; the defaults are a life of 100, no defence, a 2 second action
// delay and Red, so a test names just the numbers it is about. The data is shared as const because
// several enemies of a wave can come from one template.
std::shared_ptr<const EnemyData> Template(const char* name, EnemyType type, EnemySize size, int life = 100,
                                          int defence = 0, float actionDelay = 2.0f,
                                          ColorType colour = ColorType::Red) {
  auto data = std::make_shared<EnemyData>();
  data->enemyName = name;
  data->enemyTemplate.name = name;
  data->healthPoint = life;
  data->defence = defence;
  data->attakDamage = 20;
  data->actionDelay = actionDelay;
  data->enemyType = type;
  data->enemySize = size;
  data->defaultColorType = colour;
  return data;
}

// The main scene's enemy side: the three managers, the hero and three spawn spots 0.8 apart,
// enemies built by the real prefabs (placeholder art, so the death animation ends the wave).
struct EnemyFixture : ::testing::Test {
  // Declared first and so destroyed last, after the prefabs that were built on it. The raw
  // pointers below refer to components created in its scene; the fixture does not own them.
  engine::Engine engine;
  DungeonLevelData level;
  EnemyManager* manager = nullptr;
  DungeonManager* dungeon = nullptr;
  GameManager* game = nullptr;
  PlayerStatusManager* status = nullptr;
  PlayerCharacter* hero = nullptr;
  std::unique_ptr<EnemyPrefabs> prefabs;
  // The four names differ, so a test can tell by name which template the manager picked.
  std::shared_ptr<const EnemyData> small = Template("Slime", EnemyType::Normal, EnemySize::Small);
  std::shared_ptr<const EnemyData> medium = Template("Orc", EnemyType::AttackTwoType, EnemySize::Medium);
  std::shared_ptr<const EnemyData> big = Template("Dragon", EnemyType::Boss, EnemySize::Big);
  std::shared_ptr<const EnemyData> treasure = Template("Mimic", EnemyType::Treasure, EnemySize::Small);

  void SetUp() override {
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    engine::Scene& scene = *engine.scenes.ActiveScene();
    prefabs = std::make_unique<EnemyPrefabs>(engine);
    {
      // All references between managers, hero and spots are set within this scope, before the step
      // at the end of SetUp runs.
      engine::Engine::BuildScope build(engine);
      game = &scene.CreateObject("GameManager").AddComponent<GameManager>();
      // A wave flow run past the table's last level asks for the rebirth.
      game->rebirthController = &scene.CreateObject("RebirthController").AddComponent<RebirthController>();
      dungeon = &scene.CreateObject("DungeonManager").AddComponent<DungeonManager>();
      status = &scene.CreateObject("PlayerStatusManager").AddComponent<PlayerStatusManager>();
      engine::GameObject& heroObject = scene.CreateObject("Player");
      heroObject.tag = "Player";
      heroObject.transform.localPosition = {-1.3f, 0, 0};
      hero = &heroObject.AddComponent<PlayerCharacter>();
      hero->playerCharacterTransform = &heroObject;
      hero->meleeCollider = &scene.CreateObject("MeleeCollider", &heroObject);
      status->playerCharacter = hero;
      // The hero needs life left, because after the last death of a wave a dead hero gets no next
      // one.
      status->CurrentLife = 100;
      dungeon->playerChracter = hero;

      manager = &scene.CreateObject("EnemyManager").AddComponent<EnemyManager>();
      for (int s = 0; s < 3; ++s) {
        engine::GameObject& spot = scene.CreateObject("Spot" + std::to_string(s));
        // With a spacing of 0.8 the spots lie at x 0.5, 1.3 and 2.1. The hero stands at -1.3, so
        // spot 0 is the front one and spot 2 the back.
        spot.transform.localPosition = {0.5f + EnemyManager::SPOT_SPACING * static_cast<float>(s), 0, 0};
        manager->enemySpawnSpot.push_back(&spot);
      }
      manager->treasureEnemyData = treasure;
      // Looks up prefabs at the moment of each spawn, so a test may still change its settings,
      // such as the popup template, after SetUp.
      manager->enemyTemplatePrefab = [this](const EnemyData& data) { return prefabs->Build(data); };
    }
    level.enemyDataArr = {small, medium, big};
    engine.Step();  // the managers start before any level does
  }

  // The order matters: DungeonLevel runs first, and the fixture's own level data, wave count and
  // index are written over its result afterwards. The total includes the final wave, so three
  // regular waves make four spawns. The manager side reads the level through a pointer, which is
  // why the fixture keeps it as a member.
  void StartLevel(int n, std::vector<int32_t> waves) {
    level.level = n;
    level.enemyWaveArray = std::move(waves);
    dungeon->DungeonLevel(n);
    dungeon->currentDungeonLevelData = &level;
    dungeon->currentLevelTotalWaveCount = level.TotalWaveCount();
    dungeon->currentWaveIdx = 0;
  }

  /// Spawns the next wave and lets its enemies start.
  void Spawn() {
    manager->EnemySpawn();
    engine.Step();
  }

  /// The living-or-dying enemy standing on each spot (null where none).
  std::vector<Enemy*> OnSpots() const {
    std::vector<Enemy*> out;
    for (engine::GameObject* spot : manager->enemySpawnSpot) {
      Enemy* found = nullptr;
      for (const auto& child : spot->Children()) {
        // A destroyed object can still be listed under its spot, so it is passed over; otherwise a
        // spot just emptied would look taken.
        if (!child->IsDestroyed() && found == nullptr) found = child->GetComponent<Enemy>();
      }
      out.push_back(found);
    }
    return out;
  }

  // Loops over several cases call this at the end of each round, so that leftovers of one case are
  // not counted in the next.
  void ClearField() {
    manager->ResetEnemy();
    engine.Step();
  }

  /// A killing blow, then time for the death animation to hand over to the manager.
  void Kill(Enemy* enemy) {
    // A million points is far above the template life of 100, so the colour factor makes no
    // difference to the outcome.
    enemy->EnemyTakeDamage(enemy->enemyColorType, 1e6f);
    // Long enough for the death to be handled, yet short of the next wave's arrival; the test that
    // resets during the run depends on that gap.
    engine.RunFor(0.9);
  }
};

TEST(EnemyColor, SpawnedColourFollowsTheLevelColour) {
  engine::Engine engine;
  engine.scenes.Register("test", [](engine::Scene&) {});
  engine.scenes.LoadScene("test");
  engine.Step();
  auto& manager = engine.scenes.ActiveScene()->CreateObject("EnemyManager").AddComponent<EnemyManager>();
  using C = ColorType;
  struct Case {
    C enemy, dungeon, expected;
  };
  const Case cases[] = {
      {C::Red, C::Red, C::Black},     {C::Red, C::Green, C::Red},     {C::Red, C::Blue, C::White},
      {C::Green, C::Red, C::White},   {C::Green, C::Green, C::Black}, {C::Green, C::Blue, C::Green},
      {C::Blue, C::Red, C::Blue},     {C::Blue, C::Green, C::White},  {C::Blue, C::Blue, C::Black},
  };
  for (const Case& c : cases) {
    // The table follows the same circle as the damage rule: red beats green, green beats blue,
    // blue beats red. An enemy of the level's own colour turns black, one whose colour beats the
    // level's keeps it, and one that is beaten turns white. Red in a blue level is beaten, hence
    // white.
    EXPECT_EQ(manager.SelectEnemyColorType(c.enemy, c.dungeon), c.expected)
        << ToInt(c.enemy) << " in level colour " << ToInt(c.dungeon);
  }

  // White and black enemies keep their colour on a draw of 1 and take the level's on 0.
  engine.random.ScriptInts({1, 0, 1, 0});
  // Each of these calls uses up one scripted draw, so their order has to match the script 1, 0, 1,
  // 0.
  EXPECT_EQ(manager.SelectEnemyColorType(C::White, C::Green), C::White);
  EXPECT_EQ(manager.SelectEnemyColorType(C::White, C::Green), C::Green);
  EXPECT_EQ(manager.SelectEnemyColorType(C::Black, C::Blue), C::Black);
  EXPECT_EQ(manager.SelectEnemyColorType(C::Black, C::Blue), C::Blue);

  // White as the level colour is in none of the handled pairs. The capture has to exist before the
  // call, or the warning would be missed.
  engine::LogCapture log;
  EXPECT_EQ(manager.SelectEnemyColorType(C::Red, C::White), C::White);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SelectEnemyColorType 아무데도 안걸린 케이스 발생!"));
}

// The waves are the regular ones only; the final wave is what the test expects after they have run
// out.
struct FinalWaveCase {
  int level;
  std::vector<int32_t> waves;
  size_t spot;           // where the single enemy of the final wave stands
  const char* enemyName;
  bool specialBoss;
};

struct EnemyFinalWaveTest : EnemyFixture, ::testing::WithParamInterface<FinalWaveCase> {};

TEST_P(EnemyFinalWaveTest, FinalWaveIsOneEnemyChosenByTheLevelNumber) {
  const FinalWaveCase& c = GetParam();
  StartLevel(c.level, c.waves);
  // The regular waves are the level's own: value v puts v small enemies on spots 0 up.
  for (int32_t v : c.waves) {
    Spawn();
    const std::vector<Enemy*> spots = OnSpots();
    // For a value of 2, spots 0 and 1 are taken and spot 2 is empty.
    for (int32_t s = 0; s < 3; ++s) EXPECT_EQ(spots[s] != nullptr, s < v) << "wave value " << v << " spot " << s;
    // Clearing by reset instead of by killing keeps the manager from starting the next wave on its
    // own, so the next Spawn call is the one that advances the index.
    ClearField();
  }
  Spawn();
  // With waves {1, 2, 3} this is the fourth spawn, and the index has reached the total of 4.
  EXPECT_EQ(dungeon->currentWaveIdx, dungeon->currentLevelTotalWaveCount);
  EXPECT_EQ(manager->enemySpawnCount, 1);
  const std::vector<Enemy*> spots = OnSpots();
  for (size_t s = 0; s < 3; ++s) {
    // The other spots must be empty, which together with the spawn count of 1 shows that the final
    // wave is a single enemy.
    if (s != c.spot) {
      EXPECT_EQ(spots[s], nullptr) << "spot " << s;
      continue;
    }
    ASSERT_NE(spots[s], nullptr);
    EXPECT_EQ(spots[s]->enemyData->enemyName, c.enemyName);
    EXPECT_EQ(spots[s]->isSpecialBoss, c.specialBoss);
  }
}

// Levels 10 and 20 are multiples of 5 as well, yet they must give the special boss and not the
// chest of levels 5 and 15. Level 4 gives the same Dragon without the special mark. Levels 3 and 7
// both end their regular waves on value 3 and get the medium Orc, which stands on spot 0, while
// bosses and chests take the middle spot.
INSTANTIATE_TEST_SUITE_P(
    Levels, EnemyFinalWaveTest,
    ::testing::Values(FinalWaveCase{3, {1, 2, 3}, 0, "Orc", false},  // the step-up of 3 is one medium
                      FinalWaveCase{4, {1, 2, 3}, 1, "Dragon", false}, FinalWaveCase{5, {1, 2, 3}, 1, "Mimic", false},
                      FinalWaveCase{7, {1, 3}, 0, "Orc", false}, FinalWaveCase{10, {1, 2, 3}, 1, "Dragon", true},
                      FinalWaveCase{15, {1}, 1, "Mimic", false}, FinalWaveCase{20, {2}, 1, "Dragon", true}),
    [](const ::testing::TestParamInfo<FinalWaveCase>& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(EnemyFixture, BigWaveIsOneEnemyAndBadValuesSpawnNothing) {
  // The value changes neither the number nor the place here: a big enemy stands alone on the
  // middle spot for all three.
  for (int32_t v : {9, 10, 11}) {
    StartLevel(1, {v});
    Spawn();
    const std::vector<Enemy*> spots = OnSpots();
    EXPECT_EQ(manager->currentEnemyCnt, 1) << v;
    EXPECT_TRUE(spots[0] == nullptr && spots[1] != nullptr && spots[2] == nullptr) << v;
    ClearField();
  }
  engine::LogCapture log;
  // The capture spans the whole loop, so the two checks after it ask that both kinds of error
  // turned up, not which value caused which.
  for (int32_t v : {4, 13, 7}) {
    StartLevel(1, {v});
    Spawn();
    EXPECT_EQ(manager->currentEnemyCnt, 0) << v;
    // EnemySpawn moves the index on only when the wave value was usable.
    EXPECT_EQ(dungeon->currentWaveIdx, 0) << "a bad wave keeps its index, value " << v;
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "spawnValue 값 spawnCount 오류"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "spawnValue 값 enemySizeInt 오류"));
}

TEST_F(EnemyFixture, ThreeSmallEnemiesCloseRanksTowardTheHero) {
  struct Case {
    size_t killed;
    std::vector<int> expected;  // for each spot, which original spot's enemy stands there (-1 none)
  };
  // With the middle enemy dead, the third steps up to spot 1. With the front one dead, the second
  // steps up to spot 0 while the third stays on spot 2, leaving a gap at spot 1. With the back one
  // dead nobody moves.
  for (const Case& c : {Case{1, {0, 2, -1}}, Case{0, {1, -1, 2}}, Case{2, {0, 1, -1}}}) {
    StartLevel(1, {3});
    Spawn();
    const std::vector<Enemy*> before = OnSpots();
    Kill(before[c.killed]);
    const std::vector<Enemy*> after = OnSpots();
    for (size_t s = 0; s < 3; ++s) {
      const int from = c.expected[s];
      // The pointers are only compared. The killed enemy may be gone by now, so nothing may be
      // read through its entry in before.
      EXPECT_EQ(after[s], from < 0 ? nullptr : before[static_cast<size_t>(from)]) << "killed " << c.killed << " spot " << s;
      if (from >= 0) {
        // Hanging under the right spot is not enough, since a child can keep an offset; the enemy
        // must also stand at the spot's x.
        EXPECT_NEAR(after[s]->gameObject().Position().x, manager->enemySpawnSpot[s]->Position().x, 1e-5);
      }
    }
    EXPECT_EQ(manager->currentEnemyCnt, 2);
    // Two enemies are left, so the hero goes on fighting and does not start the run to the next
    // wave.
    EXPECT_EQ(hero->currentCharacterState, CharacterState::Attack);
    ClearField();
  }
}

TEST_F(EnemyFixture, TwoMediumEnemiesStandApartAndTheBackOneMovesUpTwoSpots) {
  // The value 6 stands for two medium enemies, which take spots 0 and 2 and leave the middle one
  // free.
  StartLevel(1, {6});
  Spawn();
  const std::vector<Enemy*> before = OnSpots();
  ASSERT_NE(before[0], nullptr);
  ASSERT_EQ(before[1], nullptr);
  ASSERT_NE(before[2], nullptr);
  // Kept before the kill, because the survivor's position changes once it moves up.
  const float backX = before[2]->gameObject().Position().x;
  Kill(before[0]);
  const std::vector<Enemy*> after = OnSpots();
  EXPECT_EQ(after[0], before[2]);
  // Two spots of 0.8 each: from 2.1 to 0.5.
  EXPECT_NEAR(after[0]->gameObject().Position().x, backX - 1.6f, 1e-5);
}

TEST_F(EnemyFixture, LastDeathRunsToTheNextWaveUnlessTheHeroIsDead) {
  for (float life : {100.0f, 0.0f}) {
    StartLevel(1, {1, 2});
    // Set before the kill, since the hero's life decides what follows the death of the last enemy.
    status->CurrentLife = life;
    Spawn();
    Kill(OnSpots()[0]);  // the death animation ends within this
    EXPECT_EQ(manager->currentEnemyCnt, 0);
    engine.RunFor(1.0);  // longer than the respawn pause
    const std::vector<Enemy*> spots = OnSpots();
    if (life > 0) {
      // One for the first wave spawned by the test, one for the second, which the manager brought
      // in by itself.
      EXPECT_EQ(dungeon->currentWaveIdx, 2);
      EXPECT_TRUE(spots[0] != nullptr && spots[1] != nullptr);
      EXPECT_EQ(hero->currentCharacterState, CharacterState::Attack);
      // The run must leave the hero at the x where SetUp placed him, or he would drift further
      // with each wave.
      EXPECT_NEAR(hero->gameObject().Position().x, -1.3f, 1e-5);
      EXPECT_EQ(hero->meleeCollider->transform.localScale.x, 0.0f);
    } else {
      EXPECT_EQ(dungeon->currentWaveIdx, 1) << "a dead hero gets no next wave";
      EXPECT_EQ(spots[0], nullptr);
      EXPECT_NE(hero->currentCharacterState, CharacterState::Run);
    }
    ClearField();
  }
}

TEST_F(EnemyFixture, ResetDuringTheRunCancelsTheNextWave) {
  StartLevel(1, {1, 2});
  Spawn();
  Kill(OnSpots()[0]);
  manager->ResetEnemy();  // a revival or a rebirth while the hero runs
  // In the test before this one a second wave arrives within the same second, so its absence here
  // shows that the reset cancelled it and that it was not merely late.
  engine.RunFor(1.0);
  EXPECT_EQ(dungeon->currentWaveIdx, 1);
  for (Enemy* enemy : OnSpots()) EXPECT_EQ(enemy, nullptr);
  EXPECT_EQ(manager->currentEnemyCnt, 0);
  EXPECT_EQ(manager->enemySpawnCount, 0);
}

TEST_F(EnemyFixture, CounterFollowsTheTaggedEnemiesWithAWarning) {
  engine::LogCapture log;
  // A count that fits no enemy on the field. GetCurrentEnemyCount reports what it finds, 0, and
  // does not write that back when the field is empty.
  manager->currentEnemyCnt = 4;
  EXPECT_EQ(manager->GetCurrentEnemyCount(), 0);
  EXPECT_EQ(manager->currentEnemyCnt, 4) << "an empty field leaves the counter alone";
  StartLevel(1, {2});
  Spawn();
  manager->currentEnemyCnt = 5;
  // Two enemies are standing, so the wrong 5 is corrected to 2 and the warning is logged.
  manager->CheckCurrentEnemyCnt();
  EXPECT_EQ(manager->currentEnemyCnt, 2);
  EXPECT_EQ(manager->enemySpawnCount, 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "적 숫자 카운트 오류"));
}

TEST_F(EnemyFixture, PrefabWithoutArtStillHasEveryPartTheEnemyUses) {
  // Needed further down, where CameraView turns the enemy's world position into canvas
  // coordinates.
  engine::Camera& camera = engine.scenes.ActiveScene()->CreateObject("Camera").AddComponent<engine::Camera>();
  StartLevel(4, {1});
  // The level has one regular wave, so index 1 is the final one, and level 4 ends with the Dragon
  // on spot 1.
  dungeon->currentWaveIdx = 1;  // straight to the boss
  Spawn();
  Enemy* boss = OnSpots()[1];
  ASSERT_NE(boss, nullptr);
  engine::GameObject& object = boss->gameObject();
  EXPECT_EQ(object.tag, "Enemy");
  EXPECT_NE(object.GetComponent<engine::Animator>(), nullptr);
  // The parts are looked up by their path, so renaming or moving a child in the prefab breaks
  // these lookups.
  for (const char* path : {"ItemThrowPoint", "DamagePopupPoint", "HealthBarCanvas/HealthBar/FillImageBG",
                           "HealthBarCanvas/HealthBar/FillImage", "HealthBarCanvas/HealthBar/BackgroundImage",
                           "HealthBarCanvas/HealthBar/BossIcon"}) {
    EXPECT_NE(object.Find(path), nullptr) << path;
  }
  EXPECT_EQ(boss->itemThrowPoint, object.Find("ItemThrowPoint"));

  // The life bar is drawn over the enemy's head, wherever the enemy stands.
  const engine::Rect bar = object.Find("HealthBarCanvas/HealthBar")->GetComponent<engine::RectTransform>()->CanvasRect();
  const engine::Vector3 feet = object.Position();
  const engine::Vector2 under = engine::CameraView(camera).WorldToCanvas({feet.x, feet.y});
  EXPECT_NEAR(bar.x + bar.width / 2, under.x, 0.5f);
  // Canvas y grows downwards: the lower edge of the bar, y plus height, must be smaller than the y
  // of the feet to lie above them.
  EXPECT_LT(bar.y + bar.height, under.y);

  Kill(boss);
  EXPECT_EQ(OnSpots()[1], nullptr) << "the placeholder death animation hands the boss over to the manager";
}

TEST_F(EnemyFixture, NumbersGrowWithLevelAndRebirths) {
  struct Case {
    int level, rebirths;
    bool specialBoss;
    float life;
  };
  // From a template life of 100, level 10 gives 121.899, which equals 100 * 1.02^10. One rebirth
  // raises that to 145.681, equal to 100 * 1.02^19. The special boss has half as much again as the
  // first case: 121.899 * 1.5 = 182.849.
  for (const Case& c : {Case{10, 0, false, 121.899f}, Case{10, 1, false, 145.681f}, Case{10, 0, true, 182.849f}}) {
    StartLevel(c.level, {1});
    // Has to be set before the spawn, as the enemy works out its life when it comes in. The last
    // case sets it back to 0 for the treasure below.
    game->gameData.RebirthCount = c.rebirths;
    manager->EnemySpawnOnce(*manager->enemySpawnSpot[0], c.level, EnemySize::Small, ColorType::Red, small,
                            c.specialBoss);
    engine.Step();
    const Enemy* enemy = OnSpots()[0];
    EXPECT_NEAR(enemy->maxHealth, c.life, 0.01f) << c.level << "/" << c.rebirths;
    EXPECT_FLOAT_EQ(enemy->currentHealth, enemy->maxHealth);
    ClearField();
  }
  StartLevel(5, {1});
  manager->EnemySpawnOnce(*manager->enemySpawnSpot[0], 5, EnemySize::Small, ColorType::Red, treasure);
  engine.Step();
  Enemy* chest = OnSpots()[0];
  // A treasure ignores its template, which says 100 life and 20 damage.
  EXPECT_EQ(chest->maxHealth, 1.0f);
  EXPECT_EQ(chest->attackDamage, 0.0f);
  // Five times the template's action delay of 2 seconds, ample time for an enemy that does act.
  engine.RunFor(10.0);
  EXPECT_FALSE(chest->gameObject().GetComponent<engine::Animator>()->IsInState("Attack1")) << "a treasure never acts";
  // One point is enough: red against red has the factor 1, and the chest has a life of 1.
  chest->EnemyTakeDamage(ColorType::Red, 1);
  EXPECT_FALSE(chest->isAlive);
}

TEST_F(EnemyFixture, ActionDelayNeverDropsBelowHalfASecond) {
  auto quick = Template("Bat", EnemyType::Normal, EnemySize::Small, 100, 0, 0.6f);
  for (int n : {1, 100}) {
    StartLevel(n, {1});
    manager->EnemySpawnOnce(*manager->enemySpawnSpot[0], n, EnemySize::Small, ColorType::Red, quick);
    engine.Step();
    // At level 1 the template's 0.6 shrinks by one percent to 0.594. At level 100 the shrinking
    // would go further, but the floor of 0.5 holds.
    EXPECT_NEAR(OnSpots()[0]->actionDelay, n == 1 ? 0.594f : 0.5f, 1e-4f) << n;
    ClearField();
  }
}

TEST_F(EnemyFixture, EnemiesOfOneWaveBeginActingAtStaggeredTimes) {
  // Half-second actions; with the waits drawn at their ends, the k-th enemy acts first at
  // (k - 1) + its spread + 0.5 + its first interval.
  auto quick = Template("Bat", EnemyType::Normal, EnemySize::Small, 100, 0, 0.5f);
  // With a single template in the level, each small enemy of the wave is the quick one.
  level.enemyDataArr = {quick};
  struct Case {
    float spread, interval;
  };
  for (const Case& c : {Case{0, 0.2f}, Case{3, 1.2f}}) {
    StartLevel(1, {3});
    // Three spreads, then every interval drawn until the last enemy's first one.
    engine.random.ScriptFloats({c.spread, c.spread, c.spread});
    // These calls add to the script and do not replace it, so the three spreads above are drawn
    // first. Ten intervals are more than the three first actions need, since early enemies draw
    // again while the last one still waits.
    for (int draw = 0; draw < 10; ++draw) engine.random.ScriptFloats({c.interval});
    // Taken before Spawn, which already steps the engine once.
    const double start = engine.time.time;
    Spawn();
    const std::vector<Enemy*> enemies = OnSpots();
    std::vector<double> firstAction(3, -1);
    while (engine.time.time - start < 8.0) {
      engine.Step();
      for (size_t k = 0; k < 3; ++k) {
        const auto* animator = enemies[k]->gameObject().GetComponent<engine::Animator>();
        // Polled after each step and stored once, because the flag can drop again when the attack
        // is over; -1 marks an enemy that has not acted yet.
        if (firstAction[k] < 0 && animator->GetBool("Attack1Bool")) firstAction[k] = engine.time.time - start;
      }
    }
    for (size_t k = 0; k < 3; ++k) {
      // Here k counts from 0. The second enemy with spread 0 and interval 0.2 acts at 1 + 0 + 0.5
      // + 0.2 = 1.7 seconds. The latest is the third with spread 3 and interval 1.2, at 2 + 3 +
      // 0.5 + 1.2 = 6.7, still inside the 8 seconds watched.
      const double expected = static_cast<double>(k) + c.spread + 0.5 + c.interval;
      // Allows three frames at 60 per second, since an action can only show on a step.
      EXPECT_NEAR(firstAction[k], expected, 3.0 / 60) << "enemy " << k << " spread " << c.spread;
    }
    // Unused intervals would otherwise be drawn as spreads in the next case.
    engine.random.ClearScript();
    ClearField();
  }
}

TEST(EnemyDamage, ColourFactorsAndWhoWins) {
  using C = ColorType;
  struct Case {
    C enemy, attack;
    float factor;
    RPSResult result;
  };
  // The result is told from the enemy's side: green hit by red loses and takes 1.4 times the
  // damage, blue hit by red wins and takes 0.7. Black is the exception, as it counts as the winner
  // and still takes 1.2.
  for (const Case& c : {Case{C::Green, C::Red, 1.4f, RPSResult::Lose}, Case{C::Blue, C::Red, 0.7f, RPSResult::Win},
                        Case{C::Red, C::Red, 1.0f, RPSResult::Draw}, Case{C::White, C::Red, 1.4f, RPSResult::Lose},
                        Case{C::Black, C::Red, 1.2f, RPSResult::Win}, Case{C::Blue, C::Green, 1.4f, RPSResult::Lose},
                        Case{C::Red, C::Blue, 1.4f, RPSResult::Lose}, Case{C::Red, C::Green, 0.7f, RPSResult::Win}}) {
    RPSResult result = RPSResult::Draw;
    EXPECT_FLOAT_EQ(Enemy::ColorFactor(c.enemy, c.attack, result), c.factor) << ToInt(c.enemy) << "<-" << ToInt(c.attack);
    EXPECT_EQ(result, c.result) << ToInt(c.enemy) << "<-" << ToInt(c.attack);
  }
}

TEST_F(EnemyFixture, HitsApplyColourBuffDefenceAndCriticalHits) {
  // Each row changes one thing about a red hit, so a wrong loss points at a single factor. For the
  // green enemy that is 100 * 1.4 = 140.
  struct Case {
    ColorType enemyColour;
    float defence, critChance, damageUp, critFactor, hit;
    float lost;
  };
  const Case cases[] = {
      {ColorType::Green, 0, 0, 1, 2, 100, 140},   // red beats green
      {ColorType::Blue, 0, 0, 1, 2, 100, 70},     // blue beats red
      {ColorType::Black, 0, 0, 1, 2, 100, 120},
      {ColorType::Red, 100, 0, 1, 2, 100, 50},    // defence 100 halves
      {ColorType::Red, 0, 0, 1.5f, 2, 100, 150},  // damage-up buff
      {ColorType::Red, 0, 100, 1, 2, 100, 200},   // certain critical hit
      {ColorType::Red, 0, 100, 1, 3, 100, 300},   // the synergy's bigger critical hit
      {ColorType::Red, 0, 0, 1, 2, 2.5f, 2},      // halves round to even
      {ColorType::Red, 0, 0, 1, 2, 3.5f, 4},
  };
  StartLevel(1, {1});
  for (const Case& c : cases) {
    // EnemySpawnOnce is given the colour directly, so the level's colour has no say in it.
    manager->EnemySpawnOnce(*manager->enemySpawnSpot[0], 1, EnemySize::Small, c.enemyColour, small);
    engine.Step();
    Enemy* enemy = OnSpots()[0];
    // Written after the step, because the enemy fills in its own life when it starts. 1000 is well
    // above the largest loss of 300, so no case ends in a death.
    enemy->maxHealth = enemy->currentHealth = 1000;
    enemy->defence = c.defence;
    // Chances of 0 and 100 take the luck out of the critical hit.
    status->CurrentCriticalChance = c.critChance;
    hero->DamageUpBuffMultiplier = c.damageUp;
    hero->CriticalHitDamageMultiplier = c.critFactor;
    enemy->EnemyTakeDamage(ColorType::Red, c.hit);
    EXPECT_FLOAT_EQ(1000 - enemy->currentHealth, c.lost) << "colour " << ToInt(c.enemyColour) << " defence " << c.defence
                                                          << " crit " << c.critChance << " hit " << c.hit;
    ClearField();
  }
}

TEST_F(EnemyFixture, AHitBeyondEveryRangeKillsAndANaNHitDoesNothing) {
  // Set before the spawn. Each popup gets a text child, which is where lastShown reads the number;
  // without any popup it would answer "none".
  prefabs->damagePopupTemplate = [](engine::GameObject& root) {
    root.GetScene().CreateObject("Text", &root).AddComponent<engine::TextMesh>();
    root.AddComponent<DamagePopup>();
  };
  const auto lastShown = [this] {
    std::string text = "none";
    for (const auto& root : engine.scenes.ActiveScene()->Roots()) {
      if (auto* popup = root->GetComponent<DamagePopup>(); popup != nullptr && popup->textMesh != nullptr) {
        // Later roots overwrite earlier ones, so the text returned belongs to the last popup in
        // the scene's list.
        text = popup->textMesh->text;
      }
    }
    return text;
  };
  StartLevel(1, {1});
  Spawn();
  Enemy* enemy = OnSpots()[0];
  enemy->maxHealth = enemy->currentHealth = 100;
  // Life minus NaN is NaN, and each comparison of NaN with 0 is false, so an enemy that took such
  // a hit could no longer be found dead. The hit must therefore count as 0, in the life and on the
  // popup.
  enemy->EnemyTakeDamage(ColorType::Red, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(enemy->currentHealth, 100);
  EXPECT_TRUE(enemy->isAlive);
  EXPECT_EQ(lastShown(), "0");

  enemy->EnemyTakeDamage(ColorType::Red, std::numeric_limits<float>::max());
  EXPECT_FALSE(enemy->isAlive) << "a NaN hit before must not have made the enemy unkillable";
  EXPECT_LT(enemy->currentHealth, 0);
  // The largest float is about 3.4e38, while a long long ends near 9.2e18. Converting a float
  // beyond that range is undefined in C++, so the number shown has to be capped before the
  // conversion.
  EXPECT_EQ(lastShown(), std::to_string(std::numeric_limits<long long>::max()));
}

TEST_F(EnemyFixture, LifeBarShowsLifeCutDownToTheHundredth) {
  EXPECT_FLOAT_EQ(Enemy::LifeBarValue(99.9f, 100), 0.99f);
  // In double arithmetic 0.57 * 100 comes out just below 57, so a plain cut could show 0.56.
  EXPECT_FLOAT_EQ(Enemy::LifeBarValue(57, 100), 0.57f);
  EXPECT_FLOAT_EQ(Enemy::LifeBarValue(0.5f, 100), 0.0f);
  // Life can fall below zero on a heavy hit; the bar stops at empty.
  EXPECT_FLOAT_EQ(Enemy::LifeBarValue(-3, 100), 0.0f);

  StartLevel(1, {1});
  Spawn();
  Enemy* enemy = OnSpots()[0];
  ASSERT_NE(enemy->lifeProgressBar, nullptr);
  enemy->maxHealth = enemy->currentHealth = 100;
  // The second argument chooses the direction: false takes life away, true gives it back. 99.9 of
  // 100 is cut to 0.99, so a full bar means unhurt.
  enemy->ChangeCurrentHealth(0.1f, false);
  EXPECT_FLOAT_EQ(enemy->lifeProgressBar->value(), 0.99f);
  enemy->ChangeCurrentHealth(50, true);
  // 99.9 + 50 would be 149.9, but healing stops at the maximum.
  EXPECT_FLOAT_EQ(enemy->currentHealth, 100);
  enemy->ChangeCurrentHealth(100, false);
  EXPECT_FLOAT_EQ(enemy->lifeProgressBar->value(), 0.0f);
  EXPECT_FALSE(enemy->isAlive);
  // The counter drops at the moment of death, with no step in between, ahead of the death
  // animation.
  EXPECT_EQ(manager->currentEnemyCnt, 0);
  enemy->EnemyTakeDamage(ColorType::Red, 10);
  EXPECT_FLOAT_EQ(enemy->currentHealth, 0) << "hits on the dead are ignored";
  // A second count for the same enemy would bring the counter to -1.
  EXPECT_EQ(manager->currentEnemyCnt, 0);
}

}  // namespace

namespace {

// A blizzard cast on three enemies, one of which falls to another blow while the storm gathers:
// the storm hits the two left standing once each and leaves the dying one alone.
TEST_F(EnemyFixture, BlizzardHitsEveryLiveEnemyOnceAndSparesOneThatDiedBeforeIt) {
  SkillInfo blizzard;
  blizzard.skillKey = ToInt(SkillId::Blizzard);
  blizzard.skillType = SkillType::Int;
  blizzard.skillBaseDamage = 50;
  Weapon staff;
  staff.weaponType = WeaponType::Staff;
  {
    engine::Engine::BuildScope build(engine);
    engine::Scene& scene = *engine.scenes.ActiveScene();
    engine::GameObject& list = scene.CreateObject("SkillSlot816");
    list.tag = "SkillSlot";
    auto& entry = list.AddComponent<SkillSlot>();
    entry.skillKey = blizzard.skillKey;
    // The slot keeps a pointer to the local record, so the record has to stay alive until the
    // storm has struck.
    entry.skillInfo = &blizzard;
    entry.skillLevel = 1;
    hero->weapon = &scene.CreateObject("WeaponSlot").AddComponent<WeaponSlot>(
        std::vector<Weapon>{}, std::vector<Weapon>{}, std::vector<Weapon>{staff});
  }
  hero->IntSkillDamageMultiplier = 2;
  // No critical hits, so the expected damage is exact.
  status->CurrentCriticalChance = 0;
  StartLevel(1, {3});
  Spawn();
  const std::vector<Enemy*> enemies = OnSpots();
  // The enemies are used through their pointers from here on, so all three spots must be taken.
  ASSERT_EQ(std::count(enemies.begin(), enemies.end(), nullptr), 0);
  for (Enemy* enemy : enemies) enemy->maxHealth = enemy->currentHealth = 1000;
  // The weapon takes the colour of the first enemy, and the expected hit is worked out for that
  // pairing. For a factor of 1.0, as red on red has, that is 1.0 * 50 * 2 = 100, leaving 900 of
  // 1000.
  hero->weapon->equippedWeaponColorType = enemies[0]->enemyColorType;
  RPSResult result = RPSResult::Draw;
  const float hit = std::nearbyint(
      Enemy::ColorFactor(enemies[0]->enemyColorType, enemies[0]->enemyColorType, result) * 50 * 2);

  hero->Skill816Blizzard();
  engine.RunFor(0.5);
  for (Enemy* enemy : enemies) EXPECT_EQ(enemy->currentHealth, 1000) << "nothing before the storm breaks";
  // The blow falls between the cast and the strike, half a second in, when the storm has not hurt
  // anyone yet.
  enemies[1]->EnemyTakeDamage(enemies[1]->enemyColorType, 1e6f);
  // Already far below zero; if the storm struck the dying enemy as well, this number would change.
  const float fallen = enemies[1]->currentHealth;
  ASSERT_FALSE(enemies[1]->isAlive);
  // The strike falls somewhere between 0.5 and 0.8 seconds after the cast. A longer storm delay
  // needs both waits adjusted.
  engine.RunFor(0.3);
  EXPECT_EQ(enemies[0]->currentHealth, 1000 - hit);
  EXPECT_EQ(enemies[2]->currentHealth, 1000 - hit);
  EXPECT_EQ(enemies[1]->currentHealth, fallen);
  EXPECT_EQ(manager->currentEnemyCnt, 2) << "the fallen one is counted out once";
}

}  // namespace
