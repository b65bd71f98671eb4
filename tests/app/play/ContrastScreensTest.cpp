/*
 * Plays the whole game headless through a fixed script, has it write a tab-separated row for each
 * text it measured, and then checks every row's ratio against the minimum in that same row. The
 * script sits in a temporary folder beside the pictures, the game's data and the measures, so it
 * must be written before the game starts and the measures read only after it ends. The same tour
 * runs once for each start level in the list at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.hpp"

namespace fs = std::filesystem;

namespace {

struct Measure {
  float ratio = 0, needed = 0;
  std::string picture, object, text;
};

// Columns are read by position, so the unused size must still be taken or picture, object and text
// would shift by one. The text takes the rest of the line, tabs included. A missing file gives an
// empty list; a row without leading numbers makes stof throw.
std::vector<Measure> ReadMeasures(const fs::path& file) {
  std::vector<Measure> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    Measure m;
    std::string ratio, needed, size;
    std::getline(fields, ratio, '\t');
    std::getline(fields, needed, '\t');
    std::getline(fields, size, '\t');
    std::getline(fields, m.picture, '\t');
    std::getline(fields, m.object, '\t');
    std::getline(fields, m.text);
    m.ratio = std::stof(ratio);
    m.needed = std::stof(needed);
    out.push_back(m);
  }
  return out;
}

// The screens a player meets first, and the battle on the red fireplace wall and the purple
// backdrop, where the damage numbers were hardest to read.
const char* const kScreens =
    "at 2.5 shot gift.png\n"
    "at 3 tap MainCanvas/SystemPopup/Window/CenterButton\n"
    "at 4 shot skills.png\n"
    "at 4.5 tap MainCanvas/TabBar/TabButton1\n"
    "at 5 shot stats.png\n"
    "at 5.5 tap MainCanvas/Screens/UpgradeScreen/EquipmentTabButton\n"
    "at 6 shot equipment.png\n"
    "at 6.5 tap MainCanvas/TabBar/TabButton3\n"
    "at 7 shot rare.png\n"
    "at 7.5 tap MainCanvas/TabBar/TabButton0\n"
    "at 8 shot battle-a.png\n"
    "at 9.5 shot battle-b.png\n"
    "at 11 shot battle-c.png\n";

}  // namespace

class ContrastOnScreens : public ::testing::TestWithParam<int> {};

TEST_P(ContrastOnScreens, EveryTextMeetsTheRatioItNeeds) {
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("contrast_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path script = folder / "screens.play";
  // The unnamed stream closes at the end of this statement, so the script is on disk before the
  // game opens it.
  std::ofstream(script) << kScreens;
  const fs::path measures = folder / "contrast.tsv";
  ASSERT_EQ(RunGame({"--headless", "--seed", "1", "--start-level", std::to_string(GetParam()), "--script",
                     script.string(), "--shot-dir", folder.string(), "--data-dir", (folder / "data").string(),
                     "--contrast", measures.string()}),
            0);
  const std::vector<Measure> all = ReadMeasures(measures);
  int damageNumbers = 0;
  for (const Measure& m : all) {
    if (m.object == "DamagePopup/Text") ++damageNumbers;
    EXPECT_GE(m.ratio, m.needed) << m.picture << ": " << m.object << " \"" << m.text << "\"";
  }
  // Without these two counts an empty measures file would pass, since the loop would check
  // nothing.
  EXPECT_GT(all.size(), 100u) << "the screens' texts were measured";
  EXPECT_GT(damageNumbers, 0) << "the battle's damage numbers were measured";
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Levels, ContrastOnScreens, ::testing::Values(61, 91),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });
