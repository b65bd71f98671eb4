#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fuzz/FuzzReaders.hpp"
#include "tests/persistence/SaveFixture.hpp"
#include "tests/support/FileBytes.hpp"

namespace fs = std::filesystem;

namespace {

using testsupport::Bytes;

using SaveMutationTest = SaveFixture;

// Thousands of damaged saves go through the file alone in the mutation test of the readers; these
// go through a whole start of the game. The unsigned first format lets the damage reach the values.
TEST_F(SaveMutationTest, ADamagedRealSaveNeverStopsTheGameFromStarting) {
  const std::vector<std::string> seeds = fuzz::Seeds(*fuzz::FindTarget("save_file"));
  ASSERT_EQ(seeds.size(), 2u);
  uint64_t state = 0x5DEECE66Dull;
  int keptAside = 0;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Stop(false);
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string input = fuzz::Mutate(seeds[static_cast<size_t>(round) % seeds.size()], state);
    std::ofstream(SaveFile(), std::ios::binary) << input;
    Start();
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_TRUE(GameManager::instance->isGameDataLoaded);
    const int32_t level = GameManager::instance->gameData.DungeonLevel;
    EXPECT_TRUE(level >= 1 && level <= 100) << level;
    if (fs::exists(data / "SaveData.qsv.corrupt")) {
      ++keptAside;
      EXPECT_EQ(Bytes(data / "SaveData.qsv.corrupt"), input);
    }
    engine->RunFor(1);
  }
  EXPECT_GT(keptAside, 0);
  EXPECT_LT(keptAside, 24) << "no damage reached the values";
}

}  // namespace
