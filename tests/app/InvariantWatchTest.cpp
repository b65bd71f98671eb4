// The invariants the soak run checks, each broken on purpose in a fresh main scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/ContentLoader.hpp"
#include "app/InvariantWatch.hpp"
#include "app/MainScene.hpp"
#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/Engine.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/PlayerStatusManager.hpp"

namespace {

namespace fs = std::filesystem;

// One way to break a healthy scene, run as one test case. breakIt changes the live managers, so it
// can only run once SetUp has loaded the scene. named is looked for as a substring, so the rest of
// the report's wording may change freely.
struct BrokenRule {
  const char* name;
  std::function<void()> breakIt;
  /// Part of the report's "what".
  const char* named;
};

// googletest finds this overload by argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const BrokenRule& rule, std::ostream* os) { *os << rule.name; }

// Returns a reference, so a write lands in the live inventory. Nothing is checked for null here:
// SetUp has asserted the manager, and the stack itself must exist.
InventorySlot& Stack(ItemIndex index) { return *InventoryManager::instance->FirstStack(ToInt(index)); }

struct InvariantWatchTest : ::testing::TestWithParam<BrokenRule> {
  engine::Engine engine;
  // A parameterized test's name holds a slash, as in NamesTheBrokenRule/NegativeStack, so this
  // path is two folders deep and needs create_directories.
  fs::path data = fs::temp_directory_path() / ("sealkeep_invariants_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<ContentLoader> content;

  void SetUp() override {
    fs::create_directories(data);
    auto query = std::make_unique<engine::DesktopPlatformQuery>([](const char*) -> const char* { return nullptr; });
    query->PersistentDataPath(data);
    query->AssetsPath(SEALKEEP_SOURCE_ASSETS);
    engine.Services().Platform(std::move(query));
    // The cache folder's name is fixed and TearDown leaves it in place, so the cases share it.
    content = std::make_unique<ContentLoader>(SEALKEEP_SOURCE_ASSETS, fs::temp_directory_path() / "sealkeep_invariants_cache");
    std::string error;
    ASSERT_TRUE(content->LoadAll(engine, error)) << error;
    engine.scenes.Register(kMainSceneName, [this](engine::Scene& scene) {
      MainSceneContent built;
      built.levels = &content->Levels();
      built.weapons = &content->Weapons();
      built.armors = &content->Armors();
      built.items = &content->Items();
      built.skills = &content->Skills();
      built.rareItems = &content->RareItems();
      built.headless = true;
      BuildMainScene(scene, built);
    });
    engine.scenes.LoadScene(kMainSceneName);
    // The managers appear only as frames run. If an assert below fails, googletest skips the test
    // body, so no case dereferences a null instance.
    for (int frame = 0; frame < 120; ++frame) engine.Step();
    ASSERT_NE(InventoryManager::instance, nullptr);
    ASSERT_NE(PlayerStatusManager::instance, nullptr);
  }
  void TearDown() override {
    fs::remove_all(data);
    // These statics outlive the fixture's engine; clearing them keeps the next case from starting
    // with pointers into a destroyed scene.
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
  }
};

TEST_P(InvariantWatchTest, NamesTheBrokenRule) {
  // The untouched scene must report nothing, or the text found below might not come from breakIt.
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
                     // Setting both values puts life exactly one over its maximum, 101 of 100,
                     // whatever stats the hero started with.
                     PlayerStatusManager::instance->maxLife = 100;
                     PlayerStatusManager::instance->CurrentLife = 101;
                   },
                   "life"},
        BrokenRule{"NegativeMana", [] { PlayerStatusManager::instance->CurrentMana = -1; }, "mana"}),
    [](const ::testing::TestParamInfo<BrokenRule>& info) { return std::string(info.param.name); });

}  // namespace
