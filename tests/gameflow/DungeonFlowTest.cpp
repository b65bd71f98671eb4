/*
 * Plays the dungeon's level flow in a real engine and checks what each stage leaves behind: level
 * number, waves, background, music, life and penalties. The fixture wires one scene by hand, and
 * the tests then advance it with Step and RunFor, so their delays are engine seconds and not waits
 * on the wall clock. A test usually starts the scene, builds a level, then kills waves or lets the
 * hero die and looks at the components through the fixture's pointers. Save data has to be written
 * before the first frame, because the background reads it there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "combat/PlayerCharacter.hpp"
#include "enemies/EnemyManager.hpp"
#include "gameflow/BackgroundRepeat.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "monetization/AdsPopupController.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "rebirth/RebirthController.hpp"

namespace {

namespace fs = std::filesystem;

// Parameterized suites and tests carry slashes in their names, such as Save/SavedLevelTest, and
// these would turn into nested directories, hence the replacement. It has to be called while a
// test is current, since current_test_info() is null otherwise; the fixture's member initializer
// meets that.
fs::path UniqueDirectory() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  std::replace(name.begin(), name.end(), '/', '_');
  return fs::temp_directory_path() / ("sealkeep_dungeon_" + name);
}

// Makes a clip of constant samples: 0.1 seconds gives 4410 of them, 20 seconds gives 882000.
std::shared_ptr<const engine::AudioClip> Clip(const char* name, float seconds = 0.1f) {
  return std::make_shared<engine::AudioClip>(name, std::vector<float>(static_cast<size_t>(44100 * seconds), 0.1f));
}

// Gives every level of the table its own colour, so a tint seen on screen tells which entry it
// came from. Level 3, for example, is (0.3, 0.5, 0.7).
engine::Color Shade(int level) { return engine::Color(0.1f * level, 0.5f, 1.0f - 0.1f * level, 1.0f); }

// Four levels: colours Red, Green, Blue, White; levels 1 and 2 share their music; waves of one to
// three small enemies.
// One template of each size, so that every wave and final wave of the table can be served.
std::vector<std::shared_ptr<const EnemyData>> Templates() {
  std::vector<std::shared_ptr<const EnemyData>> templates;
  for (EnemySize size : {EnemySize::Small, EnemySize::Medium, EnemySize::Big}) {
    auto data = std::make_shared<EnemyData>();
    data->enemyName = "Stand-in";
    data->healthPoint = 10;
    data->actionDelay = 2;
    data->enemySize = size;
    data->enemyType = size == EnemySize::Big ? EnemyType::Boss : EnemyType::Normal;
    templates.push_back(std::move(data));
  }
  return templates;
}

// Entry i describes level i + 1 and takes textures[i], so at least four textures must exist before
// the call.
std::vector<DungeonLevelData> LevelTable(const std::vector<std::shared_ptr<engine::Texture>>& textures) {
  const ColorType colours[] = {ColorType::Red, ColorType::Green, ColorType::Blue, ColorType::White};
  const char* music[] = {"01", "01", "02", "02"};
  // The regular waves of each level. The running level counts one more than its list, the final
  // wave: {3, 1, 2} becomes a total of 4 and {2} a total of 2.
  const std::vector<int32_t> waves[] = {{1, 2}, {2}, {3, 1, 2}, {1}};
  std::vector<DungeonLevelData> table;
  for (int level = 1; level <= 4; ++level) {
    DungeonLevelData data;
    data.level = level;
    data.levelColorType = colours[level - 1];
    data.bgmClipName = music[level - 1];
    data.enemyWaveArray = waves[level - 1];
    data.backgroundTexture = {textures[level - 1]->name, textures[level - 1]};
    data.backgroundColor = Shade(level);
    data.enemyDataArr = Templates();
    table.push_back(std::move(data));
  }
  return table;
}

// The main scene's level flow with every class it calls: game manager with fade image and ad
// popup, sound, player status, inventory stacks 0..12 at 10 units each, enemy manager with three
// spots, the hero, the background with its flash and horizon line, and the level display.
struct DungeonFixture : ::testing::Test {
  engine::Engine engine;
  // Set while the test object is constructed, when the current test is already known, so each test
  // gets a directory of its own.
  fs::path dataDir = UniqueDirectory();
  std::vector<std::shared_ptr<engine::Texture>> textures;
  std::vector<std::shared_ptr<const engine::Sprite>> icons;

  // These pointers own nothing. They are null until Build fills them, and the objects behind them
  // belong to the scene, so a pointer is dead once a test destroys its object.
  GameManager* game = nullptr;
  AdsPopupController* adsPopup = nullptr;
  RebirthController* rebirth = nullptr;
  engine::Image* fade = nullptr;
  SoundManager* sound = nullptr;
  PlayerStatusManager* status = nullptr;
  std::vector<InventorySlot*> slots;
  EnemyManager* enemies = nullptr;
  PlayerCharacter* hero = nullptr;
  BackgroundRepeat* background = nullptr;
  engine::SpriteRenderer* bgRenderer = nullptr;
  engine::SpriteRenderer* flash = nullptr;
  engine::SpriteRenderer* horizon = nullptr;
  engine::Image* backdrop = nullptr;
  DungeonManager* dungeon = nullptr;
  engine::Text* levelText = nullptr;
  engine::Image* levelIcon = nullptr;
  engine::CanvasGroup* levelGroup = nullptr;

  void SetUp() override {
    // Files left by a run that ended before TearDown would be read as a save, so the directory is
    // emptied first.
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    auto platform = std::make_unique<engine::DesktopPlatformQuery>();
    platform->PersistentDataPath(dataDir);
    engine.Services().Platform(std::move(platform));
    // The registered scene builder is empty: the objects come from Build, which leaves a test room
    // to write its save file first.
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    // Ten pictures, bg_01 to bg_10, one for each block of ten levels that the background tells
    // apart.
    for (int i = 1; i <= 10; ++i) {
      auto texture = std::make_shared<engine::Texture>();
      texture->name = "bg_" + std::string(i < 10 ? "0" : "") + std::to_string(i);
      textures.push_back(texture);
    }
    // The order has to follow ColorType, whose value is the index into this array: Blue is 2 and
    // finds level_icon_blue.
    for (const char* name : {"red", "green", "blue", "white", "black"}) {
      auto sprite = std::make_shared<engine::Sprite>();
      sprite->name = std::string("level_icon_") + name;
      icons.push_back(sprite);
    }
  }
  void TearDown() override { fs::remove_all(dataDir); }

  // Writes the file and key that the level flow reads back. Call it before Start: the background
  // picks its picture from it in the first frame, and the start timeline takes its level from it
  // about two seconds in.
  void SaveLevel(int32_t level) {
    engine::KeyValueFile save(dataDir, DungeonManager::SAVE_FILE);
    save.Write(DungeonManager::DUNGEON_LEVEL_KEY, level);
    save.Save();
  }

  engine::GameObject& Object(const char* name, engine::GameObject* parent = nullptr) {
    return engine.scenes.ActiveScene()->CreateObject(name, parent);
  }

  // Builds the scene and runs its first frame (Awake and Start).
  void Build(bool gameStartFlag = false) {
    engine::Engine::BuildScope build(engine);
    engine::GameObject& manager = Object("GameManager");
    game = &manager.AddComponent<GameManager>();
    fade = &Object("Fade").AddComponent<engine::Image>();
    game->fadeEffectImg = fade;
    adsPopup = &Object("AdsPopup").AddComponent<AdsPopupController>();
    game->adsPopupController = adsPopup;
    rebirth = &Object("Rebirth").AddComponent<RebirthController>();
    game->rebirthController = rebirth;

    sound = &Object("SoundManager").AddComponent<SoundManager>();
    sound->audioClipSFXArr = {Clip("UI_Electric_01"), Clip("Player digging 5")};
    // The names have to match the music column of LevelTable. At 20 seconds the clips outlast the
    // few seconds a test plays, so the playback position can be compared without reaching the end.
    sound->audioClipBGMArr = {Clip("01", 20), Clip("02", 20)};

    status = &Object("PlayerStatus").AddComponent<PlayerStatusManager>();
    // With 30 of 100 the outcomes stay apart: a refill by half the maximum gives 80, a revival
    // gives 100, and no refill leaves 30.
    status->maxLife = 100;
    status->CurrentLife = 30;

    engine::GameObject& bag = Object("Inventory");
    bag.tag = "InventoryUI";
    for (int index = 0; index <= 12; ++index) {
      InventorySlot& slot = Object("Slot", &bag).AddComponent<InventorySlot>();
      // The slot index equals the position in slots, which Stacks and the penalty cases rely on.
      slot.slotIndex = index;
      slot.totalStacks = 10;
      slots.push_back(&slot);
    }
    Object("InventoryManager").AddComponent<InventoryManager>();

    engine::GameObject& enemyRoot = Object("EnemyManager");
    enemies = &enemyRoot.AddComponent<EnemyManager>();
    // Three spots match the largest wave in the table, which has three enemies.
    for (int spot = 0; spot < 3; ++spot) enemies->enemySpawnSpot.push_back(&Object("Spot", &enemyRoot));

    engine::GameObject& player = Object("Hero");
    player.tag = "Player";
    hero = &player.AddComponent<PlayerCharacter>();

    engine::GameObject& bg = Object("Background");
    bgRenderer = &bg.AddComponent<engine::SpriteRenderer>();
    flash = &Object(BackgroundRepeat::EFFECT_CHILD, &bg).AddComponent<engine::SpriteRenderer>();
    // The flash starts invisible, so an alpha above zero later can be put down to a picture
    // change.
    flash->color.a = 0;
    horizon = &Object("HorizonLine").AddComponent<engine::SpriteRenderer>();
    background = &bg.AddComponent<BackgroundRepeat>();
    // An arbitrary order that a test later expects to find as the renderer's sortingOrder.
    background->orderInLayer = 3;
    background->horizontalLineSpriteRenderer = horizon;
    background->SetTextures(textures);
    backdrop = &Object("Backdrop").AddComponent<engine::Image>();

    engine::GameObject& display = Object("LevelDisplay");
    levelGroup = &display.AddComponent<engine::CanvasGroup>();
    // Hidden at first; the start timeline brings the level display up to full alpha.
    levelGroup->alpha = 0;
    levelText = &Object("LevelText", &display).AddComponent<engine::Text>();
    levelIcon = &Object("LevelIcon", &display).AddComponent<engine::Image>();

    dungeon = &Object("DungeonManager").AddComponent<DungeonManager>();
    dungeon->dungeonLevelText = levelText;
    dungeon->dungenLevelIcon = levelIcon;
    dungeon->dungenLevelIconArr = icons;
    dungeon->dungeonLevelCanvasGroup = levelGroup;
    dungeon->backgroundRepeat = background;
    dungeon->dungeonLevelDataArr = LevelTable(textures);
    dungeon->backgroundImageArr = {backdrop};
    // When false, the start timeline stays out of the way and a test builds levels itself through
    // BuildLevel.
    dungeon->gameStartFlag = gameStartFlag;
  }
  // Build itself runs no frame; the Step here does. A test that must change fields before Awake
  // and Start calls Build and then advances the engine on its own.
  void Start(bool gameStartFlag = false) {
    Build(gameStartFlag);
    engine.Step();
  }

  int EnemiesOnField() const { return static_cast<int>(engine.FindGameObjectsWithTag("Enemy").size()); }
  // Every enemy of the wave dies at once.
  void KillWave() {
    // The enemies are removed directly and not through damage, so the manager's counter is set to
    // zero by hand to agree with the field. The Step then lets the destruction take effect before
    // anything is counted again.
    for (engine::GameObject* enemy : engine.FindGameObjectsWithTag("Enemy")) engine.Destroy(enemy);
    enemies->currentEnemyCnt = 0;
    engine.Step();
  }
  // What the respawn pause does once the hero's run between waves is over.
  bool NextWaveOrClear() {
    // currentWaveIdx is the number of waves that have already come. With a total of 4, the values
    // 1 to 3 bring another wave and 4 clears the level. The result is true while the game goes on,
    // and false when the clear did not lead to a next level, as on the last one.
    if (dungeon->currentWaveIdx < dungeon->currentLevelTotalWaveCount) {
      enemies->EnemySpawn();
      hero->SetCharacterState(CharacterState::Attack);
      return true;
    }
    return dungeon->ClearCurrentLevel();
  }
  // Builds the current level and lets its first wave come.
  void BuildLevel(int32_t level) {
    // Setting the number only shows and records it; DungeonGenerate does the building. The first
    // wave waits for the background change, and 0.7 seconds is enough for both.
    dungeon->DungeonLevel(level);
    dungeon->DungeonGenerate();
    engine.RunFor(0.7);
  }
  int Stacks(int index) const { return slots[index]->totalStacks; }
};

// The number grows to twice its size in the first half second and is back at 1 after about a
// second. Level 7 has no entry in the table, which does no harm here because setting the number
// builds nothing.
TEST_F(DungeonFixture, LevelNumberShowsPopsAndIsMirroredIntoTheRecord) {
  Start();
  dungeon->DungeonLevel(7);
  EXPECT_EQ(dungeon->DungeonLevel(), 7);
  EXPECT_EQ(levelText->text, "7");
  EXPECT_EQ(game->gameData.DungeonLevel, 7);
  engine.RunFor(0.5);
  EXPECT_NEAR(levelText->gameObject().transform.localScale.x, 2.0f, 0.05f);
  engine.RunFor(0.55);
  EXPECT_FLOAT_EQ(levelText->gameObject().transform.localScale.x, 1.0f);
}

// Two clocks are told apart by stopping game time. The level number appears after 2.1 real seconds
// although timeScale is 0, while five more real seconds build nothing. Once the clock runs again,
// the level is still missing after 2.9 seconds and is there after 3.1.
TEST_F(DungeonFixture, StartTimelineSetsTheLevelOnRealTimeAndBuildsItOnGameTime) {
  SaveLevel(3);
  Start(/*gameStartFlag=*/true);
  const engine::Color grey = engine::Color::FromBytes(19, 19, 19, 255);
  EXPECT_EQ(fade->color.r, grey.r);
  EXPECT_GT(fade->color.a, 0.98f) << "dark grey, starting to clear";
  engine.time.timeScale = 0;  // a paused clock holds the level back, not the level number
  engine.RunFor(2.1);
  EXPECT_EQ(levelGroup->alpha, 1.0f);
  EXPECT_EQ(dungeon->DungeonLevel(), 3) << "read from the save file while the record is not loaded";
  EXPECT_EQ(levelText->text, "3");
  engine.RunFor(5);
  EXPECT_EQ(dungeon->currentDungeonLevelData, nullptr);

  engine.time.timeScale = 1;
  engine.RunFor(2.9);
  EXPECT_EQ(dungeon->currentDungeonLevelData, nullptr);
  engine.RunFor(0.2);
  ASSERT_NE(dungeon->currentDungeonLevelData, nullptr);
  EXPECT_EQ(dungeon->currentDungeonLevelData->level, 3);
  EXPECT_EQ(EnemiesOnField(), 0) << "the first wave waits for the background change";
  // Game time is now 3.7 seconds, which leaves the four-second fade just short of its end; the 0.4
  // seconds further down take it past that. Level 3 has the list {3, 1, 2}, hence four waves in
  // total and three enemies in the first.
  engine.RunFor(0.6);
  EXPECT_EQ(dungeon->currentLevelTotalWaveCount, 4);
  EXPECT_EQ(dungeon->currentWaveIdx, 1);
  EXPECT_EQ(EnemiesOnField(), 3);
  EXPECT_EQ(hero->currentCharacterState, CharacterState::Attack);
  EXPECT_EQ(sound->currentBgmName, "02");
  EXPECT_GT(fade->color.a, 0.0f) << "the fade stood still through the pause";
  engine.RunFor(0.4);
  EXPECT_EQ(fade->color.a, 0.0f) << "the fade is over after 4 seconds of game time";
}

TEST_F(DungeonFixture, StartTakesTheLoadedRecordOverTheSaveFile) {
  SaveLevel(3);
  // Build instead of Start, so that the record counts as loaded before the first frame. File and
  // record hold different levels, 3 and 2, which shows which of them was used.
  Build(/*gameStartFlag=*/true);
  game->isGameDataLoaded = true;
  game->gameData.DungeonLevel = 2;
  engine.RunFor(2.1);
  EXPECT_EQ(dungeon->DungeonLevel(), 2);
}

// One damaged save: the level written to the file and the level the game should start on. The name
// becomes the suffix of the test's name.
struct SavedLevel {
  const char* name;
  int32_t saved, used;
};
// WithParamInterface and not TestWithParam, because DungeonFixture already derives from
// ::testing::Test and a second such base would be ambiguous.
struct SavedLevelTest : DungeonFixture, ::testing::WithParamInterface<SavedLevel> {};

// The fixture's table holds levels 1 to 4.
TEST_P(SavedLevelTest, ALevelOutsideTheTableIsClampedAndTheBattleStarts) {
  SaveLevel(GetParam().saved);
  // The capture begins before the first frame so that no warning from the start is missed. The 3.1
  // seconds below cover both the level number at about two seconds and the build at about three.
  engine::LogCapture log;
  Start(/*gameStartFlag=*/true);
  engine.RunFor(3.1);
  EXPECT_EQ(dungeon->DungeonLevel(), GetParam().used);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not in the level table"));
  ASSERT_NE(dungeon->currentDungeonLevelData, nullptr);
  EXPECT_EQ(dungeon->currentDungeonLevelData->level, GetParam().used);
}

// Both sides of the range: 0 and -5 go up to 1, while 5 and the largest int32_t come down to 4.
// The largest value would also overflow if anything added one to it before clamping.
INSTANTIATE_TEST_SUITE_P(Save, SavedLevelTest,
                         ::testing::Values(SavedLevel{"Zero", 0, 1}, SavedLevel{"Negative", -5, 1},
                                           SavedLevel{"OnePastTheLast", 5, 4},
                                           SavedLevel{"IntMax", std::numeric_limits<int32_t>::max(), 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Level 3 differs from the starting state in each thing checked: its icon is the third, its
// picture textures[2] instead of the first, and its tint Shade(3). The extra second after
// BuildLevel lets the icon fade in and the tint finish.
TEST_F(DungeonFixture, GeneratedLevelTakesItsIconTextColourBackgroundAndTint) {
  Start();
  engine.RunFor(0.5);  // the background's first texture is in place
  BuildLevel(3);
  engine.RunFor(1.0);
  EXPECT_EQ(levelIcon->sprite, icons[static_cast<int>(ColorType::Blue)]);
  EXPECT_NEAR(levelIcon->color.a, 1.0f, 1e-4f);
  EXPECT_EQ(levelText->color, DungeonManager::LevelTextColor(ColorType::Blue));
  EXPECT_EQ(bgRenderer->material.mainTexture, textures[2]);
  EXPECT_EQ(horizon->color, Shade(3));
  EXPECT_EQ(backdrop->color, Shade(3));
}

// A gradual tint writes its colour over several frames. If the direct change did not stop it,
// Shade(1) would come back over Shade(2) during the 0.6 seconds that follow.
TEST_F(DungeonFixture, DirectTintStopsATintUnderWay) {
  Start();
  dungeon->ChangeBackgroundColorAll(Shade(1));
  dungeon->ChangeBackgroundColorAllDirect(Shade(2));
  EXPECT_EQ(horizon->color, Shade(2));
  engine.RunFor(0.6);
  EXPECT_EQ(horizon->color, Shade(2));
  EXPECT_EQ(backdrop->color, Shade(2));
}

TEST_F(DungeonFixture, LevelColourWithoutAnIconKeepsTheIconShown) {
  Start();
  BuildLevel(1);
  engine.RunFor(1.0);
  // Leaves the red and green icons, so Blue with index 2 lies just past the end. Level 1 was built
  // first to have the red icon on show.
  dungeon->dungenLevelIconArr.resize(2);
  engine::LogCapture log;
  BuildLevel(3);  // Blue, the third icon
  engine.RunFor(1.0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "dungenLevelIconArr"));
  EXPECT_EQ(levelIcon->sprite, icons[0]);
  EXPECT_EQ(dungeon->currentDungeonLevelData->level, 3) << "the level itself is built";
}

// White and Black share one text colour. The parse is asserted first, since a failed one would
// leave a meaningless expected colour to compare with.
TEST(DungeonLevelTextColor, FollowsTheLevelColour) {
  struct Case {
    ColorType type;
    const char* html;
  };
  for (const Case& c : {Case{ColorType::Red, "#b01014"}, Case{ColorType::Green, "#1e6f50"},
                        Case{ColorType::Blue, "#0098dc"}, Case{ColorType::White, "#f5f5f5"},
                        Case{ColorType::Black, "#f5f5f5"}}) {
    engine::Color expected;
    ASSERT_TRUE(engine::Color::TryParseHtml(c.html, expected));
    EXPECT_EQ(DungeonManager::LevelTextColor(c.type), expected) << c.html;
  }
}

// Two ways to lack an entry: a level outside the table and a table without entries. The log is
// cleared in between, otherwise the first message would satisfy the second check.
TEST_F(DungeonFixture, MissingLevelEntryLogsAndStartsNoWave) {
  Start();
  engine::LogCapture log;
  BuildLevel(9);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "DungeonLevelData 데이터 오류"));
  EXPECT_EQ(dungeon->currentDungeonLevelData, nullptr);
  EXPECT_EQ(EnemiesOnField(), 0);

  log.Clear();
  dungeon->dungeonLevelDataArr.clear();
  BuildLevel(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "DungeonLevelData 데이터 오류"));
  EXPECT_EQ(EnemiesOnField(), 0);
}

TEST_F(DungeonFixture, MissingHeroIsReported) {
  Build();
  // The hero goes before the scene's first frame. The capture starts after that frame, so the
  // error found comes from GetPlayer itself and not from the start.
  engine.Destroy(&hero->gameObject());
  engine.Step();
  engine::LogCapture log;
  EXPECT_EQ(dungeon->GetPlayer(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PlayerCharacter is Null"));
}

// Life goes from 30 to 80, half of the maximum of 100 on top of what was left. Level 2 lists one
// regular wave, so its total is 2 with the final one.
TEST_F(DungeonFixture, ClearingALevelRefillsHalfTheLifeAndBuildsTheNext) {
  Start();
  BuildLevel(1);
  EXPECT_TRUE(dungeon->ClearCurrentLevel());
  EXPECT_EQ(dungeon->DungeonLevel(), 2);
  EXPECT_EQ(game->gameData.DungeonLevel, 2);
  EXPECT_FLOAT_EQ(status->CurrentLife, 80);
  engine.RunFor(0.7);
  EXPECT_EQ(dungeon->currentDungeonLevelData->level, 2);
  EXPECT_EQ(dungeon->currentLevelTotalWaveCount, 2);
  EXPECT_EQ(dungeon->currentWaveIdx, 1);
}

TEST_F(DungeonFixture, ClearingTheLastLevelWithoutARebirthInTheSceneStaysOnIt) {
  Start();
  BuildLevel(4);
  // Taken away after the level is built, so that the clear is what meets the null pointer. The
  // result is false, just as when a rebirth begins.
  game->rebirthController = nullptr;
  EXPECT_FALSE(dungeon->ClearCurrentLevel());
  EXPECT_EQ(dungeon->DungeonLevel(), 4);
}

// On the last level false means that the rebirth has taken over: the hero stands idle, the level
// number stays and the life is not refilled.
TEST_F(DungeonFixture, ClearingTheLastLevelStartsTheRebirthInstead) {
  Start();
  BuildLevel(4);
  EXPECT_FALSE(dungeon->ClearCurrentLevel());
  EXPECT_EQ(rebirth->CurrentPhase(), RebirthController::Phase::WarlockEntering);
  EXPECT_EQ(hero->currentCharacterState, CharacterState::Idle);
  EXPECT_EQ(dungeon->DungeonLevel(), 4);
  EXPECT_FLOAT_EQ(status->CurrentLife, 30);
}

// Levels 1 and 2 both use clip 01, so the position has to run on past the clear instead of jumping
// back. Level 3 uses clip 02, and a position below 0.2 seconds after a run of 0.7 shows that it
// began anew, some time after the clear.
TEST_F(DungeonFixture, SameMusicKeepsPlayingIntoTheNextLevel) {
  Start();
  BuildLevel(1);
  engine.RunFor(2);
  const float playedBefore = sound->bgmAudioSource->time();
  ASSERT_GT(playedBefore, 1.5f);
  dungeon->ClearCurrentLevel();  // level 2 has the same music
  engine.RunFor(0.7);
  EXPECT_GT(sound->bgmAudioSource->time(), playedBefore);
  dungeon->ClearCurrentLevel();  // level 3 has its own
  engine.RunFor(0.7);
  EXPECT_EQ(sound->currentBgmName, "02");
  EXPECT_LT(sound->bgmAudioSource->time(), 0.2f);
}

// The second wave of level 3 has one enemy and the first has three, so the count at the end tells
// a real restart from a repeat of the wave that was running. The Step after the reset lets the
// destroyed enemies leave the field before they are counted.
TEST_F(DungeonFixture, ResetRemovesTheEnemiesAndRestartsTheLevelFromItsFirstWave) {
  Start();
  BuildLevel(3);
  KillWave();
  NextWaveOrClear();
  ASSERT_EQ(dungeon->currentWaveIdx, 2);
  dungeon->ResetDungen();
  engine.Step();
  EXPECT_EQ(EnemiesOnField(), 0);
  EXPECT_EQ(enemies->currentEnemyCnt, 0);
  engine.RunFor(0.7);
  EXPECT_EQ(dungeon->currentWaveIdx, 1);
  EXPECT_EQ(EnemiesOnField(), 3);
}

// The popup's callback is called directly in place of a button press. Choice 2 asks for the ad and
// must leave the game paused and the level as it was; choice 0, used in the penalty cases,
// declines it.
TEST_F(DungeonFixture, DeathPausesAndOffersTheAd) {
  Start();
  BuildLevel(2);
  dungeon->PlayerDie();
  EXPECT_TRUE(game->isPaused);
  EXPECT_EQ(engine.time.timeScale, 0.0f);
  EXPECT_TRUE(sound->masterIsMute);
  EXPECT_EQ(game->AdCallType, AdCallType::Death);
  ASSERT_TRUE(adsPopup->delegateFunc);
  adsPopup->delegateFunc(2);  // the ad button: its result comes back from the ad
  EXPECT_TRUE(game->isPaused);
  EXPECT_EQ(dungeon->DungeonLevel(), 2);
}

// One declined ad. The stack lists hold pairs of slot index and count: stacksBefore overrides the
// fixture's 10 units, and stacksAfter names just the slots worth checking.
struct PenaltyCase {
  const char* name;
  int32_t level;
  std::vector<int> draws;  // the penalty count, then one slot per penalty
  std::vector<std::pair<int, int>> stacksBefore;
  int32_t levelAfter;
  std::vector<std::pair<int, int>> stacksAfter;
};

struct PenaltyTest : DungeonFixture, ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(PenaltyTest, DecliningTheAdCostsStacksAndLevels) {
  const PenaltyCase& c = GetParam();
  Start();
  BuildLevel(c.level);
  for (auto [index, count] : c.stacksBefore) slots[index]->totalStacks = count;
  hero->SetCharacterState(CharacterState::Die);
  hero->isDie = true;
  dungeon->PlayerDie();
  // The draws are queued after the level and its first wave are in place, so that none of them is
  // used up by random choices made while building.
  for (int draw : c.draws) engine.random.ScriptInts({draw});
  adsPopup->delegateFunc(0);

  EXPECT_EQ(dungeon->DungeonLevel(), c.levelAfter);
  EXPECT_EQ(game->gameData.DungeonLevel, c.levelAfter);
  for (auto [index, count] : c.stacksAfter) EXPECT_EQ(Stacks(index), count) << "stack " << index;
  EXPECT_EQ(Stacks(10), 10) << "mana stones are never taken";
  EXPECT_EQ(Stacks(12), 10) << "seal stones are never taken";
  EXPECT_FALSE(hero->isDie);
  EXPECT_EQ(hero->currentCharacterState, CharacterState::Revive);
  EXPECT_FLOAT_EQ(status->CurrentLife, 100);
  EXPECT_FALSE(game->isPaused);
  EXPECT_EQ(engine.time.timeScale, 1.0f);
  EXPECT_FALSE(sound->masterIsMute);
  // The penalty changes the level number at once, while the new level still needs its background
  // change before the first wave comes.
  engine.RunFor(0.7);
  EXPECT_EQ(dungeon->currentDungeonLevelData->level, c.levelAfter);
  EXPECT_EQ(dungeon->currentWaveIdx, 1) << "the level restarts from its first wave";
}

// Each penalty costs one level, down to level 1, and some units of the drawn slot. At level 2,
// slot 4 is drawn twice and goes from 10 to 6, and three penalties stop at level 1. At level 1 a
// penalty takes one unit, and the empty slot 9 stays at 0. At level 4 the 2 units in slot 3 go
// down to 0, not below.
INSTANTIATE_TEST_SUITE_P(
    Cases, PenaltyTest,
    ::testing::Values(
        PenaltyCase{"ThreeFromLevelTwoStopsAtOne", 2, {3, 0, 4, 4}, {}, 1, {{0, 8}, {4, 6}, {1, 10}}},
        PenaltyCase{"LevelOneStaysAndEmptyStacksStayEmpty", 1, {2, 5, 9}, {{9, 0}}, 1, {{5, 9}, {9, 0}}},
        PenaltyCase{"OneFromLevelFour", 4, {1, 3}, {{3, 2}}, 3, {{3, 0}, {2, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The watched ad adds five units to slot 12 and leaves the other slots alone. The level keeps its
// number but starts over: the second wave was out, and afterwards the index is 1 with the three
// enemies of the first wave.
TEST_F(DungeonFixture, WatchedAdRevivesWithSealStonesAndKeepsTheLevel) {
  Start();
  BuildLevel(3);
  KillWave();
  NextWaveOrClear();
  hero->isDie = true;
  dungeon->PlayerDie();
  dungeon->PlayerDieWithNoPenalty();
  EXPECT_EQ(Stacks(12), 15);
  EXPECT_EQ(dungeon->DungeonLevel(), 3);
  for (int index = 0; index < 12; ++index) EXPECT_EQ(Stacks(index), 10) << "stack " << index;
  EXPECT_EQ(hero->currentCharacterState, CharacterState::Revive);
  EXPECT_FALSE(game->isPaused);
  engine.RunFor(0.7);
  EXPECT_EQ(dungeon->currentWaveIdx, 1);
  EXPECT_EQ(EnemiesOnField(), 3);
}

// Normally the index is (level - 1) / 10, wrapped after ten pictures: 37 gives 3, 100 gives 9 and
// 101 gives 0 again. With the test flag every level has its own picture, so 3 gives 2 and 11 wraps
// to 0. Zero and negative levels use the first picture.
TEST(BackgroundTextureIndex, OnePicturePerBlockOfTenLevels) {
  struct Case {
    int32_t level;
    bool isTest;
    int index;
  };
  for (const Case& c : {Case{1, false, 0}, Case{10, false, 0}, Case{11, false, 1}, Case{37, false, 3},
                        Case{91, false, 9}, Case{100, false, 9}, Case{101, false, 0}, Case{0, false, 0},
                        Case{-5, false, 0}, Case{3, true, 2}, Case{10, true, 9}, Case{11, true, 0}}) {
    EXPECT_EQ(BackgroundRepeat::TextureIndex(c.level, c.isTest), c.index) << c.level << (c.isTest ? " test" : "");
  }
}

// Level 37 lies in block 3, counted from zero. The same number picks the picture and the table
// entry for the tint, hence textures[3] together with Shade(4).
TEST_F(DungeonFixture, BackgroundStartsOnTheSavedBlockTintedWithThatEntry) {
  SaveLevel(37);
  Start();
  EXPECT_EQ(bgRenderer->material.mainTexture, textures[3]);
  EXPECT_EQ(horizon->color, Shade(4)) << "the fourth entry's colour, whatever the level";
  EXPECT_EQ(backdrop->color, Shade(4));
  EXPECT_EQ(bgRenderer->sortingLayerName, "DungeonBackgound");
  EXPECT_EQ(bgRenderer->sortingOrder, 3);
  EXPECT_FALSE(background->goFlag);
  EXPECT_TRUE(background->moveForward);
}

// Level 95 gives block 9, which has a picture but no entry in the table of four, so the horizon
// line keeps the white it started with.
TEST_F(DungeonFixture, BackgroundOfABlockBeyondTheTableKeepsItsTint) {
  SaveLevel(95);
  Start();
  EXPECT_EQ(bgRenderer->material.mainTexture, textures[9]);
  EXPECT_EQ(horizon->color, engine::Color::White());
}

TEST_F(DungeonFixture, TitleCopyScrollsFromTheStart) {
  Build();
  // Has to be set between Build and the first frame, because the component decides at its start
  // whether to scroll. In this mode the tint from the level table is left out as well.
  background->isLodingScene = true;
  engine.Step();
  EXPECT_TRUE(background->goFlag);
  EXPECT_EQ(horizon->color, engine::Color::White());
}

// The base speed is 0.2 per second, so one second forward takes x from 0.5 to 0.7; y is set to a
// value other than zero to show that scrolling resets it. With 0.2 added, one second backward
// covers 0.4 and ends at 0.3. Neither a stopped clock nor BackGroundMovingStop moves it from
// there, and the stop also turns the direction back to forward.
TEST_F(DungeonFixture, BackgroundScrollsOnGameTimeInBothDirections) {
  Start();
  bgRenderer->material.mainTextureOffset = {0.5f, 0.3f};
  dungeon->BackGroundMovingForward();
  engine.RunFor(1.0);
  EXPECT_NEAR(bgRenderer->material.mainTextureOffset.x, 0.7f, 0.01f);
  EXPECT_EQ(bgRenderer->material.mainTextureOffset.y, 0.0f);

  background->AddScrollSpeed(0.2f);
  dungeon->BackGroundMovingBackward();
  engine.RunFor(1.0);
  EXPECT_NEAR(bgRenderer->material.mainTextureOffset.x, 0.3f, 0.01f);

  engine.time.timeScale = 0;
  engine.RunFor(1.0);
  EXPECT_NEAR(bgRenderer->material.mainTextureOffset.x, 0.3f, 0.01f);
  engine.time.timeScale = 1;

  dungeon->BackGroundMovingStop();
  engine.RunFor(1.0);
  EXPECT_NEAR(bgRenderer->material.mainTextureOffset.x, 0.3f, 0.01f);
  EXPECT_TRUE(background->moveForward);
}

// The checks close in on the moment of the swap: at 0.2 seconds the flash is bright over the old
// picture, at 0.3 the new picture is in place, and at 0.6 the flash has faded out.
TEST_F(DungeonFixture, NewPictureComesUnderAFlashAfterAQuarterSecondOfRealTime) {
  Start();
  ASSERT_EQ(bgRenderer->material.mainTexture, textures[0]);
  background->ChangeMainTexture(textures[0]);
  engine.RunFor(0.2);
  EXPECT_EQ(flash->color.a, 0.0f) << "the same picture does not flash";

  background->ChangeMainTexture(textures[5]);
  engine.RunFor(0.2);
  EXPECT_GT(flash->color.a, 0.5f);
  EXPECT_EQ(bgRenderer->material.mainTexture, textures[0]);
  engine.RunFor(0.1);
  EXPECT_EQ(bgRenderer->material.mainTexture, textures[5]);
  engine.RunFor(0.3);
  EXPECT_NEAR(flash->color.a, 0.0f, 1e-4f);

  engine.time.timeScale = 0;
  background->ChangeMainTexture(textures[6]);
  engine.RunFor(0.3);
  EXPECT_EQ(bgRenderer->material.mainTexture, textures[6]) << "the swap runs through a pause";
}

// A whole level from the start of the game to its clear, with enemies that die as soon as the
// test says so.
TEST_F(DungeonFixture, ScriptedLevelPlaysFromTheStartToItsClear) {
  SaveLevel(3);
  Start(/*gameStartFlag=*/true);
  // Three seconds until the level is built, plus 0.7 for the background change and the first wave.
  engine.RunFor(3.7);
  ASSERT_EQ(dungeon->currentDungeonLevelData->level, 3);
  std::vector<int> waveSizes{EnemiesOnField()};
  // Each pass kills the wave on the field and asks for the next. Level 3 gives three more waves;
  // the fourth kill then clears it, the level number becomes 4 and the second break ends the loop
  // before a size is recorded. Sizes are read right after the spawn with no frame in between, so
  // EnemySpawn has to put its enemies on the field at once.
  while (true) {
    KillWave();
    EXPECT_EQ(enemies->GetCurrentEnemyCount(), 0);
    if (!NextWaveOrClear()) break;
    if (dungeon->DungeonLevel() != 3) break;
    waveSizes.push_back(EnemiesOnField());
    EXPECT_EQ(hero->currentCharacterState, CharacterState::Attack);
  }
  EXPECT_EQ(waveSizes, (std::vector<int>{3, 1, 2, 3})) << "three regular waves, then the stepped-up final one";
  EXPECT_EQ(dungeon->DungeonLevel(), 4);
  EXPECT_EQ(game->gameData.DungeonLevel, 4);
  engine.RunFor(0.7);
  EXPECT_EQ(dungeon->currentDungeonLevelData->level, 4);
  EXPECT_EQ(EnemiesOnField(), 1);
}

}  // namespace
