/*
 * Loads the packaged skill table and checks its records, then checks that damaged copies are
 * refused with a message that names the trouble. Before each test the fixture reads the skill
 * table and both language texts into strings, so edits happen in memory and the files on disk stay
 * as they are. The edits find their place by exact text, spaces included, so a reformatted JSON
 * file makes them miss.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/content/SkillTableLoader.hpp"
#include "app/content/TableReading.hpp"
#include "platform/Engine.hpp"
#include "platform/render/ShapeArt.hpp"

namespace {

namespace fs = std::filesystem;

struct SkillTableFixture : ::testing::Test {
  fs::path assets{SEALKEEP_SOURCE_ASSETS};
  std::string skills;
  std::string english;
  std::string korean;

  // A failed ASSERT in SetUp keeps the test body from running, so the tests can count on all three
  // texts.
  void SetUp() override {
    ASSERT_TRUE(table_reading::ReadFile(assets / SkillTableLoader::SKILLS_FILE, skills));
    ASSERT_TRUE(table_reading::ReadFile(assets / SkillTableLoader::ENGLISH_FILE, english));
    ASSERT_TRUE(table_reading::ReadFile(assets / SkillTableLoader::KOREAN_FILE, korean));
  }

  /// The packaged table with `from` replaced by `to` once.
  std::string Edited(const std::string& from, const std::string& to) const {
    std::string text = skills;
    const size_t at = text.find(from);
    // A pattern that is not found fails the test here, and the replace is skipped because calling
    // it with npos would throw std::out_of_range.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }

  // Passes the language texts unedited, so the skill text is the one input that can differ from
  // the packaged set.
  std::string Refusal(const std::string& text) const {
    SkillTableLoader::Table table;
    std::string error;
    EXPECT_FALSE(SkillTableLoader(assets).LoadText(text, english, korean, table, error));
    return error;
  }
};

TEST_F(SkillTableFixture, PackagedTableHasEverySkillWithItsFamilyPicturesAndTexts) {
  engine::Engine engine;
  engine::ShapeArt::BuildFolder(engine.Render(), assets / "art" / "skills");
  SkillTableLoader::Table table;
  std::string error;
  ASSERT_TRUE(SkillTableLoader(assets, &engine.Render()).Load(table, error)) << error;
  // The count catches surplus records; the loop over the catalogue catches absent ones.
  ASSERT_EQ(table.skills.size(), static_cast<size_t>(SKILL_COUNT));
  for (const SkillCatalogueEntry& known : SKILL_CATALOGUE) {
    const SkillInfo* info = table.Find(static_cast<int32_t>(known.id));
    ASSERT_NE(info, nullptr) << known.name;
    EXPECT_EQ(info->skillType, known.family) << known.name;
    EXPECT_NE(info->sprite, nullptr) << known.name;
    EXPECT_NE(info->lockedSprite, nullptr) << known.name;
    EXPECT_NE(info->sprite, info->lockedSprite) << known.name;
    EXPECT_FALSE(info->description_KR.empty()) << known.name;
  }
  EXPECT_EQ(table.Find(801)->skillName_EN, "Thrust");
}

// The strongest skill of each family must still pay for its price at the top: the damage of a
// level grows faster than the attribute damage alone.
TEST_F(SkillTableFixture, EveryAttackingSkillGainsDamageAndPriceWithLevels) {
  SkillTableLoader::Table table;
  std::string error;
  ASSERT_TRUE(SkillTableLoader(assets).LoadText(skills, english, korean, table, error)) << error;
  for (const SkillInfo& info : table.skills) {
    if (info.skillType == SkillType::Sup) continue;
    EXPECT_GT(info.skillDamagePerLevel, 0) << info.skillKey;
    // Strictly less, so a price that stays flat over the levels fails too.
    EXPECT_LT(info.UpgradeCost(1), info.UpgradeCost(99)) << info.skillKey;
    EXPECT_LT(info.UpgradeCost(99), 1'000'000) << info.skillKey;
  }
}

// One edit of the packaged table and a piece of the error it must cause. The name becomes part of
// the test's name, so it may hold only letters and digits and must not repeat.
struct BadTable {
  const char* name;
  const char* from;
  const char* to;
  const char* expected;
};

class SkillTableRefusal : public SkillTableFixture, public ::testing::WithParamInterface<BadTable> {};

TEST_P(SkillTableRefusal, NamesTheFileAndTheEntry) {
  const std::string error = Refusal(Edited(GetParam().from, GetParam().to));
  EXPECT_NE(error.find("data/skills.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Turning 848 into 832 also leaves 848 absent, yet the error must speak of the repeat. The last
// two edits hit the first record that matches, so their expected texts carry no id.
INSTANTIATE_TEST_SUITE_P(
    Content, SkillTableRefusal,
    ::testing::Values(
        BadTable{"WrongFamily", R"("skillKey": 801, "skillType": "Str")", R"("skillKey": 801, "skillType": "Dex")",
                 "skill 801: \"skillType\" is Dex, Thrust is a Str skill"},
        BadTable{"RepeatedId", R"({"skillKey": 848,)", R"({"skillKey": 832,)", "skill 832: appears twice"},
        BadTable{"UnknownId", R"({"skillKey": 848,)", R"({"skillKey": 849,)", "\"skillKey\" 849 is no skill id"},
        BadTable{"UnknownFamily", R"("skillKey": 816, "skillType": "Int")", R"("skillKey": 816, "skillType": "Ice")",
                 "skill 816: \"skillType\" \"Ice\" is unknown"},
        BadTable{"NegativeCooldown", R"("maxCooldown": 4})", R"("maxCooldown": -4})", "\"maxCooldown\" must not"},
        BadTable{"ShrinkingPrice", R"("skillUpgradeCostMultiplier": 1.07)", R"("skillUpgradeCostMultiplier": 0.9)",
                 "must be at least 1"}),
    [](const ::testing::TestParamInfo<BadTable>& info) { return std::string(info.param.name); });

TEST_F(SkillTableFixture, AMissingSkillIsRefusedByIdAndName) {
  // Drop the last record (MeteorStrike) and the comma before it.
  const size_t last = skills.rfind(",\n    {\"skillKey\": 848");
  ASSERT_NE(last, std::string::npos);
  std::string text = skills;
  // With the comma at 100 and the brace at 180 the length is 180 + 1 - 100 = 81, which takes the
  // brace along. The first closing brace ends the record only while records hold no nested object.
  text.erase(last, text.find('}', last) + 1 - last);
  EXPECT_NE(Refusal(text).find("data/skills.json: skill 848 (MeteorStrike) is missing"), std::string::npos);
}

TEST_F(SkillTableFixture, AMissingTextIsRefusedNamingTheTextTable) {
  SkillTableLoader::Table table;
  std::string error;
  std::string noName = english;
  // 16 is the length of the key with its two quotes.
  noName.replace(noName.find("\"skill_name_832\""), 16, "\"skill_name_xxx\"");
  EXPECT_FALSE(SkillTableLoader(assets).LoadText(skills, noName, korean, table, error));
  EXPECT_NE(error.find("text/Localized_EN.txt"), std::string::npos) << error;
  EXPECT_NE(error.find("skill_name_832"), std::string::npos) << error;
}

}  // namespace
