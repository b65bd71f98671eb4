// The invariants the soak run checks, each broken on purpose in a fresh main scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/content/ContentLoader.hpp"
#include "app/play/InvariantWatch.hpp"
#include "app/scene/MainScene.hpp"
#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/Engine.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace {

namespace fs = std::filesystem;

// One row of the test table: breakIt damages a single value through the live managers, so it may
// run only once SetUp has loaded the scene.
struct BrokenRule {
  const char* name;
  std::function<void()> breakIt;
  /// Part of the report's "what".
  const char* named;
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const BrokenRule& rule, std::ostream* os) { *os << rule.name; }

// The result is dereferenced at once, so the scene must already hold a stack for the index;
// SetUp's scene provides those the table uses.
InventorySlot& Stack(ItemIndex index) { return *InventoryManager::instance->FirstStack(ToInt(index)); }

struct InvariantWatchTest : ::testing::TestWithParam<BrokenRule> {
  engine::Engine engine;
  fs::path data = testsupport::FreshDataFolder("sealkeep_invariants");
  std::unique_ptr<ContentLoader> content;

  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    // A fatal failure inside a helper only leaves that helper; this wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(testsupport::LoadMainScene(
        engine, content,
        testsupport::MainSceneKnobs().Headless().RareItems().Adjust(
            [](MainSceneContent& built) { built.sounds = {}; })));
    // Runs 118 frames, so the rules are first checked on a scene that has been playing for a
    // while.
    for (int frame = 2; frame < 120; ++frame) engine.Step();
    ASSERT_NE(InventoryManager::instance, nullptr);
    ASSERT_NE(PlayerStatusManager::instance, nullptr);
  }
  void TearDown() override {
    fs::remove_all(data);
    // These static pointers outlive the fixture; clearing them keeps the next test from finding
    // this scene's objects.
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
  }
};

TEST_P(InvariantWatchTest, NamesTheBrokenRule) {
  // The untouched scene must report nothing, or the text sought below could come from an older
  // breach.
  ASSERT_EQ(InvariantWatch::Check(), "");
  GetParam().breakIt();
  EXPECT_NE(InvariantWatch::Check().find(GetParam().named), std::string::npos) << InvariantWatch::Check();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, InvariantWatchTest,
    ::testing::Values(
        BrokenRule{"NegativeStack", [] { Stack(ItemIndex::Ruby).totalStacks = -1; }, "stack 0"},
        BrokenRule{"StackOverItsCap", [] { Stack(ItemIndex::SealStone).totalStacks = InventorySlot::maxStack + 1; }, "stack 12"},
        BrokenRule{"NegativeReservation", [] { Stack(ItemIndex::Crystal).virtualStacks = -3; }, "stack 3 reserved"},
        BrokenRule{"LifeOverItsMaximum",
                   [] {
                     // Pinning the maximum first puts 101 exactly one over it, whatever the scene
                     // started with.
                     PlayerStatusManager::instance->maxLife = 100;
                     PlayerStatusManager::instance->CurrentLife = 101;
                   },
                   "life"},
        BrokenRule{"NegativeMana", [] { PlayerStatusManager::instance->CurrentMana = -1; }, "mana"}),
    [](const ::testing::TestParamInfo<BrokenRule>& info) { return std::string(info.param.name); });

}  // namespace
