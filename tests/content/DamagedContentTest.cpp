/*
 * Checks that the readers of levels, enemies, items, weapons, art and animation turn down damaged
 * documents with a message that names the file, and let no exception escape. A small function per
 * reader hides how it reports trouble, be it a return value, an exception or an error list, and
 * gives back the refusal as text, empty when the document was accepted. The parameterized test
 * loads a shipped file, confirms that it is accepted, then feeds ten damaged versions of it to the
 * same function.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "app/content/GearTableLoader.hpp"
#include "app/content/ItemTableLoader.hpp"
#include "app/content/LevelTableLoader.hpp"
#include "platform/Log.hpp"
#include "platform/animation/AnimationLibrary.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/storage/SafeFile.hpp"

namespace {

const std::filesystem::path ASSETS = SEALKEEP_SOURCE_ASSETS;

// A failed read marks the test as failed but does not stop it here.
std::string Shipped(const std::string& relative) {
  std::string text, why;
  EXPECT_EQ(engine::SafeFile::ReadAll(ASSETS / relative, text, why), engine::SafeFile::ReadResult::Ok) << relative;
  return text;
}

// Reads a document's text the way the start does; the refusal, or "" when it was taken.
using Reader = std::function<std::string(const std::string& text)>;

struct DamagedReader {
  const char* name;
  const char* file;  // under the assets, also the name the refusal must begin with
  Reader read;
};

// The levels are read together with the enemies. The other document comes in as shipped, so a
// refusal can only stem from the text under test.
std::string LevelsRefusal(const std::string& text) {
  LevelTableLoader::Table table;
  std::string error;
  return LevelTableLoader(ASSETS).LoadText(Shipped(LevelTableLoader::ENEMIES_FILE), text, table, error) ? "" : error;
}

std::string EnemiesRefusal(const std::string& text) {
  LevelTableLoader::Table table;
  std::string error;
  return LevelTableLoader(ASSETS).LoadText(text, Shipped(LevelTableLoader::LEVELS_FILE), table, error) ? "" : error;
}

std::string ItemsRefusal(const std::string& text) {
  ItemTableLoader::Table table;
  std::string error;
  return ItemTableLoader(ASSETS).LoadText(text, table, error) ? "" : error;
}

// The weapons name their pictures, so the gear art is painted once.
const engine::RenderSystem& GearArt() {
  // Built on first use and deliberately kept until the process ends, so no destructor runs at
  // exit.
  static const engine::RenderSystem* render = [] {
    auto* r = new engine::RenderSystem;
    engine::ShapeArt::BuildFolder(*r, ASSETS / "art/gear");
    return r;
  }();
  return *render;
}

std::string WeaponsRefusal(const std::string& text) {
  try {
    (void)GearTableLoader::ParseWeapons(text, "data/weapons.json", GearArt());
  } catch (const GearTableLoader::Error& e) {
    return e.what();
  }
  return "";
}

std::string ArtRefusal(const std::string& text) {
  try {
    (void)engine::ShapeArt::Parse(text, "art/hero/hero_cloth.json");
  } catch (const engine::ShapeArt::Error& e) {
    return e.what();
  }
  return "";
}

// Problems are collected in a list here, and the first one stands for the refusal.
std::string AnimationRefusal(const std::string& text) {
  engine::LogCapture quiet;
  engine::AnimationLibrary library;
  library.LoadString(text, "animation/examples/fighter.json");
  return library.Errors().empty() ? "" : library.Errors().front();
}

// The first number that stands as a value in the document, replaced.
std::string FirstNumberAs(const std::string& text, const std::string& replacement) {
  // The leading colon restricts the match to the value of a key, so numbers inside lists are
  // passed over: "a": 3 becomes "a": 7e999.
  return std::regex_replace(text, std::regex(R"(: *-?[0-9][0-9.]*)"), ": " + replacement,
                            std::regex_constants::format_first_only);
}

// GoogleTest finds this by its name and prints the file as the parameter.
void PrintTo(const DamagedReader& reader, std::ostream* out) { *out << reader.file; }

struct DamagedContentTest : ::testing::TestWithParam<DamagedReader> {};

TEST_P(DamagedContentTest, EveryDamageIsARefusalNamingTheFile) {
  const DamagedReader& reader = GetParam();
  const std::string shipped = Shipped(reader.file);
  // Without this check, a reader that refuses everything would pass all the cases below.
  ASSERT_EQ(reader.read(shipped), "") << "the shipped file must load";
  // The garbage text is given its length of 10 because it starts with a zero byte, at which a
  // plain C string would end.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"number beyond a double", FirstNumberAs(shipped, "7e999")},
      {"negative number beyond a double", FirstNumberAs(shipped, "-7e999")},
      {"number beyond a float", FirstNumberAs(shipped, "1e39")},
      {"number beyond 64 bits", FirstNumberAs(shipped, "18446744073709551616")},
      {"text for a number", FirstNumberAs(shipped, "\"12\"")},
      {"list for a number", FirstNumberAs(shipped, "[1]")},
      {"truncated", shipped.substr(0, shipped.size() / 2)},
      {"garbage", std::string("\x00\xff\x13garbage", 10)},
      {"empty", ""},
      {"a list for the document", "[]"},
  };
  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    // Catches a replacement that found no number and left the document unchanged.
    ASSERT_NE(text, shipped);
    std::string refusal;
    ASSERT_NO_THROW(refusal = reader.read(text));
    if (label == "number beyond a float" || label == "number beyond 64 bits") {
      if (refusal.empty()) continue;  // a field with room for it may take it
    }
    // An accepted document fails here too, since an empty refusal contains no file name.
    EXPECT_NE(refusal.find(reader.file), std::string::npos) << refusal;
  }
}

// The last argument forms the test names, which GoogleTest limits to letters, digits and
// underscores; the file paths would not qualify.
INSTANTIATE_TEST_SUITE_P(
    Readers, DamagedContentTest,
    ::testing::Values(DamagedReader{"Levels", "data/levels.json", LevelsRefusal},
                      DamagedReader{"Enemies", "data/enemies.json", EnemiesRefusal},
                      DamagedReader{"Items", "data/items.json", ItemsRefusal},
                      DamagedReader{"Weapons", "data/weapons.json", WeaponsRefusal},
                      DamagedReader{"Art", "art/hero/hero_cloth.json", ArtRefusal},
                      DamagedReader{"Animation", "animation/examples/fighter.json", AnimationRefusal}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
