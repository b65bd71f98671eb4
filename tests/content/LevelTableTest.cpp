/*
 * Checks the level and enemy tables in three steps: the shipped files as they are, a small fixture
 * broken in one way at a time, and the arithmetic that packs an enemy wave into one integer. The
 * shipped tables are loaded once, on first use, against the shipped music, and read by several
 * tests, which first assert that the load succeeded. The broken cases start from a fixture that
 * passes, so a refusal can be put down to the one change made. The final wave is not stored in a
 * level but derived from its number and last regular wave, which the closing tests cover.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/content/LevelTableLoader.hpp"
#include "enemies/EnemyWave.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/SoundBank.hpp"
#include "platform/render/RenderSystem.hpp"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// ---- The shipped tables ------------------------------------------------------------------------

/// The music of the shipped sound bank, so the levels' music names are checked against real clips.
const engine::AudioSystem& ShippedMusic() {
  static engine::AudioSystem audio;
  // The comma expression drops the result of Load and sets the flag to true, so the static
  // initialiser makes the bank load exactly once. The audio system is declared first because the
  // load fills it.
  static const bool loaded = (engine::SoundBank().Load(SEALKEEP_SOURCE_ASSETS "/audio", audio), true);
  (void)loaded;
  return audio;
}

// Outcome of the one load of the shipped files. A failure is kept as ok and error instead of being
// reported here, so each test can assert on it with the loader's own text. No render system is
// passed, so background names are taken without looking for their textures.
struct Shipped {
  LevelTableLoader::Table table;
  std::string error;
  bool ok = false;
  Shipped() { ok = LevelTableLoader(SEALKEEP_SOURCE_ASSETS, nullptr, &ShippedMusic()).Load(table, error); }
};

// Tests check ok before they go on to the levels: after a failed load the table stays empty and
// ShippedLevel would throw.
const Shipped& ShippedTable() {
  static const Shipped shipped;
  return shipped;
}

// Takes the level number, which counts from 1: level 100 is index 99. A number outside the table
// makes at() throw instead of reading past the end.
const DungeonLevelData& ShippedLevel(int level) { return ShippedTable().table.dungeonLevelDataArr.at(level - 1); }

TEST(LevelTable, ShippedTablesLoadAndPassTheirChecks) {
  const Shipped& shipped = ShippedTable();
  ASSERT_TRUE(shipped.ok) << shipped.error;
  const auto& levels = shipped.table.dungeonLevelDataArr;
  ASSERT_EQ(levels.size(), 100u);
  // ShippedLevel relies on this: a level's number is its position plus one.
  for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].level, static_cast<int32_t>(i + 1));
  ASSERT_TRUE(shipped.table.treasureEnemyData);
  EXPECT_EQ(shipped.table.treasureEnemyData->enemyTemplate.name, "Mimic");
  EXPECT_EQ(shipped.table.treasureEnemyData->enemyType, EnemyType::Treasure);
}

TEST(LevelTable, ShippedTemplatesCarryTheNamesTheArtIsDrawnUnder) {
  const Shipped& shipped = ShippedTable();
  ASSERT_TRUE(shipped.ok) << shipped.error;
  // Tiers of one creature share its art, and the art is drawn for one body size.
  const std::map<std::string, EnemySize> art = {
      {"Slime", EnemySize::Small},   {"Bat", EnemySize::Small},  {"Skeleton", EnemySize::Small},
      {"Goblin", EnemySize::Medium}, {"Orc", EnemySize::Medium}, {"Golem", EnemySize::Big},
      {"Dragon", EnemySize::Big},    {"Lich", EnemySize::Big},   {"Mimic", EnemySize::Medium},
  };
  // Collects the art names that the templates use. Every name in it was found in the map, so equal
  // sizes at the end mean that no art is left without a template.
  std::set<std::string> drawn;
  for (const auto& data : shipped.table.enemyDataArr) {
    SCOPED_TRACE(data->enemyName);
    EXPECT_FALSE(data->enemyName.empty());
    const auto it = art.find(data->enemyTemplate.name);
    // Must stop the test here, because the iterator is dereferenced next.
    ASSERT_NE(it, art.end()) << "no art named " << data->enemyTemplate.name;
    EXPECT_EQ(data->enemySize, it->second);
    drawn.insert(it->first);
  }
  EXPECT_EQ(drawn.size(), art.size());
}

TEST(LevelTable, ShippedLevelsTakeMusicAndBackgroundByBlockOfTen) {
  const Shipped& shipped = ShippedTable();
  ASSERT_TRUE(shipped.ok) << shipped.error;
  const std::vector<std::string> blocks{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"};
  for (const DungeonLevelData& level : shipped.table.dungeonLevelDataArr) {
    SCOPED_TRACE("level " + std::to_string(level.level));
    // Integer division puts levels 1 to 10 in block 0 and 11 to 20 in block 1. Level 10 gives 9 /
    // 10 = 0 and so "01", level 11 gives "02", level 100 gives "10".
    const std::string& block = blocks.at((level.level - 1) / 10);
    EXPECT_EQ(level.bgmClipName, block);
    EXPECT_EQ(level.backgroundTexture.name, "bg_" + block);
    // Each level is compared with the first of its block: for level 37 that is 3 * 10 + 1 = 31.
    EXPECT_EQ(level.backgroundColor, ShippedLevel(((level.level - 1) / 10) * 10 + 1).backgroundColor);
    // White and black are no level colours: every enemy colour would fall outside the colour table.
    EXPECT_TRUE(level.levelColorType == ColorType::Red || level.levelColorType == ColorType::Green ||
                level.levelColorType == ColorType::Blue);
  }
  // One background per block, in block order, however many levels share it.
  const auto backgrounds = shipped.table.BlockBackgrounds();
  ASSERT_EQ(backgrounds.size(), blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(backgrounds[i].name, "bg_" + blocks[i]);
}

TEST(LevelTable, ShippedWavesGrowFromOneSmallEnemyToFullWaves) {
  const Shipped& shipped = ShippedTable();
  ASSERT_TRUE(shipped.ok) << shipped.error;
  EXPECT_EQ(ShippedLevel(1).enemyWaveArray, std::vector<int32_t>{1});
  // A medium body counts as two small ones, a big one as four.
  auto bodies = [](const DungeonLevelData& level) {
    // Adds up the listed waves only; the final wave derived from the last of them is not counted.
    int32_t total = 0;
    for (int32_t value : level.enemyWaveArray) {
      const EnemyWave wave = EnemyWave::Decode(value);
      // The shift doubles the count for each step in size. Value 6 is two medium bodies, 2 << 1 =
      // 4, and value 9 is one big body, 1 << 2 = 4.
      total += wave.EnemyCount() << ToInt(wave.Size());
    }
    return total;
  };
  // Compared block by block: single levels may ease off, a later block never does.
  auto blockBodies = [&](int block) {
    int32_t total = 0;
    // The block counts from 0 and the levels from 1, so block 3 covers levels 31 to 40.
    for (int level = block * 10 + 1; level <= block * 10 + 10; ++level) total += bodies(ShippedLevel(level));
    return total;
  };
  for (int block = 1; block < 10; ++block) {
    EXPECT_GE(blockBodies(block), blockBodies(block - 1)) << "block " << block + 1;
  }
  EXPECT_GE(ShippedLevel(100).enemyWaveArray.size(), 6u);
}

// ---- Broken documents --------------------------------------------------------------------------

/// A small table that passes: level 1 ends on a stepped-up small wave, level 2 on a boss, level 3
/// on two small enemies.
struct Documents {
  // The broken cases refer to these templates by position and by name, so reordering or renaming
  // them changes what the cases test.
  Json enemies = Json::parse(R"({
    "treasure": "Mimic",
    "templates": [
      {"enemyName": "Slime", "enemyTemplate": "Slime", "healthPoint": 8, "defence": 0, "attakDamage": 2,
       "actionDelay": 2.4, "enemyType": "Normal", "enemySize": "Small", "defaultColorType": "Green"},
      {"enemyName": "Goblin", "enemyTemplate": "Goblin", "healthPoint": 26, "defence": 3, "attakDamage": 5,
       "actionDelay": 2.2, "enemyType": "Normal", "enemySize": "Medium", "defaultColorType": "Red"},
      {"enemyName": "Stone Golem", "enemyTemplate": "Golem", "healthPoint": 75, "defence": 8, "attakDamage": 7,
       "actionDelay": 3.2, "enemyType": "Boss", "enemySize": "Big", "defaultColorType": "Blue"},
      {"enemyName": "Mimic", "enemyTemplate": "Mimic", "healthPoint": 1, "defence": 0, "attakDamage": 0,
       "actionDelay": 0, "enemyType": "Treasure", "enemySize": "Medium", "defaultColorType": "White"}
    ]})");
  Json levels = Json::parse(R"({
    "levels": [
      {"level": 1, "levelColorType": "Red", "bgmClipName": "01", "enemyWaveArray": [1],
       "enemyDataArr": ["Slime", "Stone Golem"], "backgroundTexture": "bg_01", "backgroundColor": [1, 1, 1, 1]},
      {"level": 2, "levelColorType": "Green", "bgmClipName": "01", "enemyWaveArray": [1, 5],
       "enemyDataArr": ["Slime", "Goblin", "Stone Golem"], "backgroundTexture": "bg_01", "backgroundColor": [1, 1, 1, 1]},
      {"level": 3, "levelColorType": "Blue", "bgmClipName": "01", "enemyWaveArray": [2, 1],
       "enemyDataArr": ["Slime"], "backgroundTexture": "bg_01", "backgroundColor": [0.8, 0.9, 1, 1]}
    ]})");

  // Needed for text that does not parse, which a Json value cannot hold.
  std::string levelsText;  ///< replaces the levels document when set

  // Counts from 0, so Template(2) is the Stone Golem, while Level below takes the level number,
  // counting from 1. Both return references, so a case edits the document in place.
  Json& Template(int i) { return enemies["templates"][i]; }
  Json& Level(int level) { return levels["levels"][level - 1]; }
};

// Turns the documents back into text and loads that, so parsing is tested as well. "assets" is the
// root that appears in the messages, matching ENEMIES and LEVELS. Without a render or audio system
// the loader does not check that textures or music are loaded.
bool LoadDocuments(const Documents& docs, LevelTableLoader::Table& table, std::string& error,
                   const engine::RenderSystem* render = nullptr, const engine::AudioSystem* audio = nullptr) {
  return LevelTableLoader("assets", render, audio)
      .LoadText(docs.enemies.dump(), docs.levelsText.empty() ? docs.levels.dump() : docs.levelsText, table, error);
}

// The broken cases only mean something while the untouched fixture loads, so a failure here should
// be looked at first.
TEST(LevelTable, TheSmallFixtureLoads) {
  LevelTableLoader::Table table;
  std::string error;
  ASSERT_TRUE(LoadDocuments(Documents{}, table, error)) << error;
  ASSERT_EQ(table.dungeonLevelDataArr.size(), 3u);
  const DungeonLevelData& second = table.dungeonLevelDataArr[1];
  EXPECT_EQ(second.levelColorType, ColorType::Green);
  EXPECT_EQ(second.enemyWaveArray, (std::vector<int32_t>{1, 5}));
  ASSERT_EQ(second.enemyDataArr.size(), 3u);
  // Levels share the template records rather than copies of them.
  EXPECT_EQ(second.enemyDataArr[0], table.enemyDataArr[0]);
  EXPECT_EQ(second.enemyDataArr[2]->enemyTemplate.name, "Golem");
  EXPECT_EQ(table.dungeonLevelDataArr[2].backgroundColor, engine::Color(0.8f, 0.9f, 1.0f, 1.0f));
  // The treasure is the very record in the template list, here the fourth, and not a second one
  // with the same content.
  EXPECT_EQ(table.treasureEnemyData, table.enemyDataArr[3]);
}

// One change to the fixture and the pieces of text the error must contain, all of them, in any
// order.
struct BrokenCase {
  const char* what;
  std::function<void(Documents&)> breakIt;
  std::vector<std::string> mentions;  ///< the file, the entry and the problem
};

const std::string ENEMIES = "assets/data/enemies.json: ";
const std::string LEVELS = "assets/data/levels.json: ";

// A wave value is size * 4 + count, with size 0 for small, 1 for medium and 2 for big. So 4 is
// medium with count 0, 7 asks for three medium, and 13 has size 3, beyond big. The last case uses
// 3 on a level that has only small Slimes: the wave itself fits, but the final wave steps up to 5,
// one medium, which has no template.
std::vector<BrokenCase> BrokenCases() {
  return {
      {"not JSON", [](Documents& d) { d.levelsText = "{\"levels\": ["; }, {LEVELS + "not a JSON document"}},
      {"no levels", [](Documents& d) { d.levels["levels"] = Json::array(); }, {LEVELS, "\"levels\""}},
      {"a gap in the numbering", [](Documents& d) { d.Level(2)["level"] = 4; },
       {LEVELS + "entry 2: is level 4 where level 2 was expected"}},
      {"numbering from 0", [](Documents& d) { d.Level(1)["level"] = 0; }, {LEVELS + "entry 1: is level 0"}},
      {"a level without waves", [](Documents& d) { d.Level(2)["enemyWaveArray"] = Json::array(); },
       {LEVELS + "level 2: \"enemyWaveArray\" must hold at least one wave"}},
      {"a wave without enemies", [](Documents& d) { d.Level(2)["enemyWaveArray"] = {1, 4}; },
       {LEVELS + "level 2: wave 2: value 4 has no enemies"}},
      {"a negative wave", [](Documents& d) { d.Level(1)["enemyWaveArray"] = {-1}; },
       {LEVELS + "level 1: wave 1: value -1"}},
      {"three medium enemies", [](Documents& d) { d.Level(2)["enemyWaveArray"] = {7}; },
       {LEVELS + "level 2: wave 1: value 7 asks for 3 medium enemies"}},
      {"a size beyond big", [](Documents& d) { d.Level(3)["enemyWaveArray"] = {13}; },
       {LEVELS + "level 3: wave 1: value 13 has no body size"}},
      {"a fractional wave", [](Documents& d) { d.Level(3)["enemyWaveArray"] = {1.5}; },
       {LEVELS + "level 3: wave 1: the value must be a whole number"}},
      {"a big template that is no boss", [](Documents& d) { d.Template(2)["enemyType"] = "AttackTwoType"; },
       {ENEMIES + "template \"Stone Golem\": a Big template must be of type Boss"}},
      {"an unknown template", [](Documents& d) { d.Level(2)["enemyDataArr"] = {"Slime", "Ghost", "Stone Golem"}; },
       {LEVELS + "level 2: unknown template \"Ghost\""}},
      {"an unknown template colour", [](Documents& d) { d.Template(0)["defaultColorType"] = "Purple"; },
       {ENEMIES + "template \"Slime\": \"defaultColorType\" \"Purple\" is unknown"}},
      {"an unknown level colour", [](Documents& d) { d.Level(3)["levelColorType"] = "red"; },
       {LEVELS + "level 3: \"levelColorType\" \"red\" is unknown"}},
      {"an unknown type", [](Documents& d) { d.Template(1)["enemyType"] = "Elite"; },
       {ENEMIES + "template \"Goblin\": \"enemyType\" \"Elite\" is unknown"}},
      {"an unknown size", [](Documents& d) { d.Template(0)["enemySize"] = "Tiny"; },
       {ENEMIES + "template \"Slime\": \"enemySize\" \"Tiny\" is unknown"}},
      {"no music", [](Documents& d) { d.Level(2).erase("bgmClipName"); },
       {LEVELS + "level 2: missing \"bgmClipName\""}},
      {"an empty music name", [](Documents& d) { d.Level(1)["bgmClipName"] = ""; },
       {LEVELS + "level 1: \"bgmClipName\" is empty"}},
      {"no background", [](Documents& d) { d.Level(3).erase("backgroundTexture"); },
       {LEVELS + "level 3: missing \"backgroundTexture\""}},
      {"a tint above 1", [](Documents& d) { d.Level(1)["backgroundColor"] = {1, 1.5, 1, 1}; },
       {LEVELS + "level 1: \"backgroundColor\" green is 1.5"}},
      {"a tint of three parts", [](Documents& d) { d.Level(1)["backgroundColor"] = {1, 1, 1}; },
       {LEVELS + "level 1: \"backgroundColor\" must be four numbers"}},
      {"a misspelt field", [](Documents& d) {
         // The loader reads the key "attakDamage", so moving the value to another spelling must be
         // reported as that key missing.
         d.Template(1)["attackDamage"] = d.Template(1)["attakDamage"];
         d.Template(1).erase("attakDamage");
       }, {ENEMIES + "template \"Goblin\": missing \"attakDamage\""}},
      {"no life", [](Documents& d) { d.Template(0)["healthPoint"] = 0; },
       {ENEMIES + "template \"Slime\": \"healthPoint\" is 0"}},
      {"a template listed twice", [](Documents& d) { d.enemies["templates"].push_back(d.Template(0)); },
       {ENEMIES + "template \"Slime\" is listed twice"}},
      {"a treasure of the wrong type", [](Documents& d) { d.enemies["treasure"] = "Goblin"; },
       {ENEMIES + "\"treasure\" names \"Goblin\", which is not of type Treasure"}},
      {"a treasure that is not there", [](Documents& d) { d.enemies["treasure"] = "Chest"; },
       {ENEMIES + "\"treasure\" names the unknown template \"Chest\""}},
      {"a boss level without a boss", [](Documents& d) { d.Level(2)["enemyDataArr"] = {"Slime", "Goblin"}; },
       {LEVELS + "level 2: final wave: no Big template"}},
      {"a medium wave without a medium template", [](Documents& d) { d.Level(3)["enemyWaveArray"] = {5}; },
       {LEVELS + "level 3: wave 1: no Medium template"}},
      {"a stepped-up final wave without its size", [](Documents& d) { d.Level(3)["enemyWaveArray"] = {3}; },
       {LEVELS + "level 3: final wave: no Medium template"}},
  };
}

TEST(LevelTable, EachBrokenDocumentIsRefusedNamingFileAndEntry) {
  for (const BrokenCase& broken : BrokenCases()) {
    SCOPED_TRACE(broken.what);
    // A new fixture for each case, so the changes do not add up.
    Documents docs;
    broken.breakIt(docs);
    LevelTableLoader::Table table;
    // Seven matches no document here, so a loader that cleared or partly filled the table before
    // failing would be noticed.
    table.dungeonLevelDataArr.resize(7);  // a refusal leaves what the caller had
    std::string error;
    EXPECT_FALSE(LoadDocuments(docs, table, error));
    // An empty or unrelated error fails as well, so a document refused for the wrong reason does
    // not pass.
    for (const std::string& mention : broken.mentions) EXPECT_NE(error.find(mention), std::string::npos) << error;
    EXPECT_EQ(table.dungeonLevelDataArr.size(), 7u);
    EXPECT_FALSE(table.treasureEnemyData);
  }
}

TEST(LevelTable, MusicAndBackgroundsMustBeLoadedWhenTheSystemsAreGiven) {
  engine::RenderSystem render;
  // One pixel is enough, as only the name is looked up. It is the name that all three fixture
  // levels use.
  engine::Texture bg;
  bg.name = "bg_01";
  bg.width = bg.height = 1;
  bg.pixels = {0xffffffffu};
  const auto texture = render.AddTexture(bg);
  engine::AudioSystem noMusic;

  LevelTableLoader::Table table;
  std::string error;
  ASSERT_TRUE(LoadDocuments(Documents{}, table, error, &render)) << error;
  // With a render system the level holds the registered texture itself, not just its name.
  EXPECT_EQ(table.dungeonLevelDataArr[0].backgroundTexture.texture, texture);

  Documents unknownTexture;
  unknownTexture.Level(3)["backgroundTexture"] = "bg_99";
  // Reuses the table of the successful load; only the result and the message matter from here on.
  EXPECT_FALSE(LoadDocuments(unknownTexture, table, error, &render));
  EXPECT_NE(error.find(LEVELS + "level 3: background texture \"bg_99\" is not loaded"), std::string::npos) << error;

  // No render system this time, so the backgrounds are not checked and the empty audio system is
  // the only cause of refusal. Level 1 is named because it is the first to ask for music.
  EXPECT_FALSE(LoadDocuments(Documents{}, table, error, nullptr, &noMusic));
  EXPECT_NE(error.find(LEVELS + "level 1: music \"01\" is not a loaded clip"), std::string::npos) << error;
}

TEST(LevelTable, MissingFilesAreNamed) {
  // The directory exists but has no data folder, so it is the file and not the root that is
  // missing. The fixed name may be left from an earlier run, which create_directories accepts.
  const fs::path empty = fs::temp_directory_path() / "sealkeep_level_table_missing";
  fs::create_directories(empty);
  LevelTableLoader::Table table;
  std::string error;
  EXPECT_FALSE(LevelTableLoader(empty).Load(table, error));
  // The whole message is compared: the enemies file is read first, so it is the one named, with
  // forward slashes on every platform.
  EXPECT_EQ(error, (empty / "data/enemies.json").generic_string() + ": cannot be read");
}

// ---- Waves -------------------------------------------------------------------------------------

TEST(EnemyWave, DecodesCountAndSize) {
  // Size and count are compared only for usable values; the other rows hold fillers there.
  struct Case {
    int32_t value;
    bool usable;
    EnemySize size;
    int32_t enemies;
  };
  // The remainder by 4 is the count and the quotient the size: 6 gives two medium, while 10 leaves
  // 2 at size big and still means one enemy. Multiples of 4 have no count, 7 would be three
  // medium, and from 12 on there is no body size.
  const Case cases[] = {
      {1, true, EnemySize::Small, 1},   {2, true, EnemySize::Small, 2},   {3, true, EnemySize::Small, 3},
      {5, true, EnemySize::Medium, 1},  {6, true, EnemySize::Medium, 2},  {9, true, EnemySize::Big, 1},
      {10, true, EnemySize::Big, 1},    {11, true, EnemySize::Big, 1},    // a big wave is one enemy
      {0, false, EnemySize::Small, 0},  {4, false, EnemySize::Small, 0},  {8, false, EnemySize::Small, 0},
      {7, false, EnemySize::Small, 0},  {12, false, EnemySize::Small, 0}, {13, false, EnemySize::Small, 0},
      {-1, false, EnemySize::Small, 0}, {-5, false, EnemySize::Small, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const EnemyWave wave = EnemyWave::Decode(c.value);
    std::string why;
    EXPECT_EQ(wave.Usable(why), c.usable);
    // A reason is given exactly when the value is refused.
    EXPECT_EQ(why.empty(), c.usable);
    if (!c.usable) continue;
    EXPECT_EQ(wave.Size(), c.size);
    EXPECT_EQ(wave.EnemyCount(), c.enemies);
  }
  // The remainder keeps the sign of the value and the quotient drops toward zero.
  EXPECT_EQ(EnemyWave::Decode(-5).RawCount(), -1);
  // -5 / 4 is -1 and -5 % 4 is -1 in C++, so a negative value shows up as a negative size or count
  // instead of wrapping into a valid wave.
  EXPECT_EQ(EnemyWave::Decode(-5).RawSize(), -1);
}

// The ladder runs 1, 2, 3, 5, 6, 9: up to three small, then one and two medium, then one big. It
// skips 4, 7 and 8, which are not usable waves. The big values 9, 10 and 11 are the top and map to
// themselves.
TEST(EnemyWave, StepsTheLastRegularWaveUpForTheFinalOne) {
  // Values outside the table stay as they are.
  const std::pair<int32_t, int32_t> steps[] = {{1, 2},   {2, 3},   {3, 5}, {5, 6}, {6, 9},
                                               {9, 9},   {10, 10}, {11, 11}, {7, 7}, {4, 4}};
  for (const auto& [last, final] : steps) EXPECT_EQ(EnemyWave::StepUp(last), final) << "last " << last;
}

TEST(EnemyWave, FinalWaveKindOfEachLevel) {
  // The level number and its last regular wave together decide the kind, so both are given.
  struct Case {
    int32_t level;
    int32_t lastRegular;
    SpawnEnemyType kind;
  };
  const Case cases[] = {
      {3, 3, SpawnEnemyType::SpawnMedium},       // 3 small step up to 1 medium
      {4, 3, SpawnEnemyType::SpawnBoss},         {5, 3, SpawnEnemyType::SpawnTreasure},
      {7, 3, SpawnEnemyType::SpawnMedium},       {7, 1, SpawnEnemyType::SpawnSmall},
      {9, 6, SpawnEnemyType::SpawnBoss},         // 2 medium step up to 1 big
      {10, 3, SpawnEnemyType::SpawnSpecialBoss}, {15, 6, SpawnEnemyType::SpawnTreasure},
      {20, 1, SpawnEnemyType::SpawnSpecialBoss}, {1, 2, SpawnEnemyType::SpawnSmall},
  };
  // Level 7 appears twice because its number alone does not settle the kind: after 3 the step
  // gives 5, one medium, and after 1 it gives 2, still small. Levels 10 and 20 give the special
  // boss although their last waves are small.
  for (const Case& c : cases) {
    EXPECT_EQ(EnemyWave::FinalWaveKind(c.level, c.lastRegular), c.kind)
        << "level " << c.level << " after " << c.lastRegular;
  }
}

// Runs the same rules on the waves the levels really have, so editing the last wave of one of
// these levels can change the result here.
TEST(EnemyWave, FinalWavesOfTheShippedLevels) {
  const Shipped& shipped = ShippedTable();
  ASSERT_TRUE(shipped.ok) << shipped.error;
  struct Case {
    int32_t level;
    SpawnEnemyType kind;
    int32_t enemies;  ///< placed by the final wave
  };
  const Case cases[] = {
      {3, SpawnEnemyType::SpawnSmall, 3},        // [1, 2]: two small step up to three
      {4, SpawnEnemyType::SpawnBoss, 1},         {5, SpawnEnemyType::SpawnTreasure, 1},
      {7, SpawnEnemyType::SpawnMedium, 1},       // [2, 3]: three small step up to one medium
      {10, SpawnEnemyType::SpawnSpecialBoss, 1}, {15, SpawnEnemyType::SpawnTreasure, 1},
      {20, SpawnEnemyType::SpawnSpecialBoss, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    const DungeonLevelData& level = ShippedLevel(c.level);
    // There is always a last wave, because the loader refuses a level with an empty list.
    const int32_t last = level.enemyWaveArray.back();
    const SpawnEnemyType kind = EnemyWave::FinalWaveKind(c.level, last);
    EXPECT_EQ(kind, c.kind);
    // Only small and medium final waves take their number from the stepped-up value. Boss and
    // treasure waves place a single enemy whatever the last wave was.
    const bool stepped = kind == SpawnEnemyType::SpawnSmall || kind == SpawnEnemyType::SpawnMedium;
    // Level 3 ends on 2, which steps up to 3 and decodes to three small; level 7 ends on 3, which
    // steps up to 5 and decodes to one medium.
    EXPECT_EQ(stepped ? EnemyWave::Decode(EnemyWave::StepUp(last)).EnemyCount() : 1, c.enemies);
    if (kind == SpawnEnemyType::SpawnBoss || kind == SpawnEnemyType::SpawnSpecialBoss) {
      for (const auto& boss : level.TemplatesOfSize(EnemySize::Big)) EXPECT_EQ(boss->enemyType, EnemyType::Boss);
      // Keeps the loop above from passing on an empty list, where it would check nothing.
      EXPECT_FALSE(level.TemplatesOfSize(EnemySize::Big).empty());
    }
  }
}

}  // namespace
