/*
 * Turns two JSON texts, enemy templates and dungeon levels, into one table and refuses the whole
 * load at the first problem. Templates are read first into a lookup by name, because each level
 * lists its enemies by template name and shares the same template objects. The helpers report
 * through an Entry that carries the path to the record; its Fail ends the read, and LoadText turns
 * the resulting Refusal into the error string. Once a level's fields are in place, its waves are
 * checked against its own template list.
 */
#include "app/content/LevelTableLoader.hpp"

#include <array>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "app/content/TableReading.hpp"
#include "enemies/EnemyWave.hpp"
#include "platform/storage/JsonNumbers.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/render/RenderSystem.hpp"

namespace {

using namespace table_reading;

// Only a guard against a slipped digit: no fight waits a minute between blows.
constexpr float MAX_ACTION_DELAY = 60.0f;

// These spellings are the file format, so renaming one makes files that use it fail to load. A
// template's defaultColorType and a level's levelColorType are both read through this table.
constexpr std::array<NamedValue<ColorType>, 5> COLOR_NAMES{{
    {"Red", ColorType::Red},
    {"Green", ColorType::Green},
    {"Blue", ColorType::Blue},
    {"White", ColorType::White},
    {"Black", ColorType::Black},
}};
constexpr std::array<NamedValue<EnemyType>, 4> TYPE_NAMES{{
    {"Normal", EnemyType::Normal},
    {"AttackTwoType", EnemyType::AttackTwoType},
    {"Boss", EnemyType::Boss},
    {"Treasure", EnemyType::Treasure},
}};
constexpr std::array<NamedValue<EnemySize>, 3> SIZE_NAMES{{
    {"Small", EnemySize::Small},
    {"Medium", EnemySize::Medium},
    {"Big", EnemySize::Big},
}};

// A value written as 3.0 is refused too, since the JSON library stores it as a floating-point
// number. The optional is tested before it is dereferenced because it comes back empty for an
// integer that does not fit.
int32_t Integer(const Json& value, const std::string& what, const Entry& entry) {
  if (!value.is_number_integer()) entry.Fail(what + " must be a whole number");
  const std::optional<int32_t> number = engine::Int32(value);
  if (!number) entry.Fail(what + " is out of range");
  return *number;
}

// The bound itself is allowed: with least 1, a value of 1 passes and 0 is refused with "is 0, at
// least 1 is needed".
int32_t IntegerAtLeast(const Json& object, const char* key, int32_t least, const Entry& entry) {
  const int32_t value = Integer(Require(object, key, entry), Quoted(key), entry);
  if (value < least) {
    entry.Fail(Quoted(key) + " is " + std::to_string(value) + ", at least " + std::to_string(least) + " is needed");
  }
  return value;
}

// Both ends are allowed, and whole numbers are taken as well as decimals. The range is tested on
// the double, before narrowing to float, and is written as a negation so that a NaN would fail it.
float Fraction(const Json& value, const std::string& what, float least, float most, const Entry& entry) {
  if (!value.is_number()) entry.Fail(what + " must be a number");
  const double number = value.get<double>();
  if (!(number >= least && number <= most)) {
    std::ostringstream range;
    range << what << " is " << number << ", outside " << least << ".." << most;
    entry.Fail(range.str());
  }
  return static_cast<float>(number);
}

// The returned reference points into root, so the caller has to keep the parsed document alive
// while it uses the list.
const Json& NonEmptyArray(const Json& root, const char* key, const Entry& entry) {
  if (!root.is_object()) entry.Fail("must be an object with " + Quoted(key));
  const Json& array = Require(root, key, entry);
  if (!array.is_array() || array.empty()) entry.Fail(Quoted(key) + " must be a list with at least one entry");
  return array;
}

// ---- Enemy templates ----------------------------------------------------------------------------

struct Templates {
  // The three members share the same objects: a template is allocated once, and the list, the name
  // lookup and treasure hold pointers to it.
  std::vector<std::shared_ptr<const EnemyData>> inOrder;
  std::map<std::string, std::shared_ptr<const EnemyData>, std::less<>> byName;
  std::shared_ptr<const EnemyData> treasure;
};

// Fills everything but enemyTemplate.name, which ReadTemplates sets afterwards. Zero is accepted
// for defence, damage and delay, while health must be at least 1.
EnemyData ReadTemplate(const Json& json, const Entry& entry) {
  if (!json.is_object()) entry.Fail("must be an object");
  EnemyData data;
  data.enemyName = Name(json, "enemyName", entry);
  data.healthPoint = IntegerAtLeast(json, "healthPoint", 1, entry);
  data.defence = IntegerAtLeast(json, "defence", 0, entry);
  data.attakDamage = IntegerAtLeast(json, "attakDamage", 0, entry);
  data.actionDelay =
      Fraction(Require(json, "actionDelay", entry), Quoted("actionDelay"), 0.0f, MAX_ACTION_DELAY, entry);
  data.enemyType = Named(json, "enemyType", TYPE_NAMES, entry);
  data.enemySize = Named(json, "enemySize", SIZE_NAMES, entry);
  data.defaultColorType = Named(json, "defaultColorType", COLOR_NAMES, entry);
  // A big body wears the life bar with the boss icon, and only a Boss fills that icon in.
  if (data.enemySize == EnemySize::Big && data.enemyType != EnemyType::Boss) {
    entry.Fail("a Big template must be of type Boss, not " + std::string(NameOf(data.enemyType, TYPE_NAMES)));
  }
  return data;
}

Templates ReadTemplates(const std::string& text, const std::string& file) {
  const Json root = Parse(text, file);
  const Entry top{file};
  const Json& list = NonEmptyArray(root, "templates", top);
  Templates templates;
  for (size_t i = 0; i < list.size(); ++i) {
    // Until the name is known, an error can only point at the position, counted from 1; after that
    // it uses the name.
    const Entry position = top.Child("template " + std::to_string(i + 1));
    if (!list[i].is_object()) position.Fail("must be an object");
    // Levels name an entry by its enemyName, so tiers of one creature can share its art.
    const std::string name = Name(list[i], "enemyName", position);
    const Entry entry = top.Child("template " + Quoted(name));
    // Tested before the rest of the record is read. Without it, emplace would keep the first
    // template in the lookup while inOrder held both.
    if (templates.byName.count(name)) top.Fail("template " + Quoted(name) + " is listed twice");
    auto data = std::make_shared<EnemyData>(ReadTemplate(list[i], entry));
    data->enemyTemplate.name = Name(list[i], "enemyTemplate", entry);
    templates.inOrder.push_back(data);
    templates.byName.emplace(name, data);
  }
  // The treasure is a name that refers into the list just read, so it is resolved after the loop.
  // Its type is checked once here, which is why CheckWaves looks nothing up for a treasure wave.
  const std::string treasure = Name(root, "treasure", top);
  const auto it = templates.byName.find(treasure);
  if (it == templates.byName.end()) top.Fail(Quoted("treasure") + " names the unknown template " + Quoted(treasure));
  if (it->second->enemyType != EnemyType::Treasure) {
    top.Fail(Quoted("treasure") + " names " + Quoted(treasure) + ", which is not of type Treasure");
  }
  templates.treasure = it->second;
  return templates;
}

// ---- Levels -------------------------------------------------------------------------------------

void CheckWave(int32_t value, const Entry& entry) {
  std::string why;
  if (!EnemyWave::Decode(value).Usable(why)) entry.Fail(why);
}

/// The spawn falls back to every template when a size is missing, so a level that lacks one would
/// show the wrong enemies rather than stop: refuse it here instead.
void CheckHasSize(const DungeonLevelData& level, EnemySize size, const Entry& entry) {
  if (!level.TemplatesOfSize(size).empty()) return;
  entry.Fail("no " + std::string(NameOf(size, SIZE_NAMES)) + " template among the level's " + Quoted("enemyDataArr"));
}

// Needs the level number, the waves and the template list filled in, with at least one wave, since
// back() on an empty vector is undefined. ReadWaves refuses an empty list.
void CheckWaves(const DungeonLevelData& level, const Entry& entry) {
  for (size_t i = 0; i < level.enemyWaveArray.size(); ++i) {
    const Entry wave = entry.Child("wave " + std::to_string(i + 1));
    // The value is judged usable before its size is taken, so a bad value is reported for itself
    // and not as a missing size.
    CheckWave(level.enemyWaveArray[i], wave);
    CheckHasSize(level, EnemyWave::Decode(level.enemyWaveArray[i]).Size(), wave);
  }
  // The final wave is not listed in the file but derived from the last listed value, so a level
  // with three entries is checked for waves 1 to 3 and then for this one.
  const Entry final = entry.Child("final wave");
  const int32_t last = level.enemyWaveArray.back();
  // The stepped-up value is decoded on every level, even where a boss or treasure replaces it.
  CheckWave(EnemyWave::StepUp(last), final);
  // The kind is worked out from the level number and the last value as written, not the stepped-up
  // one. Both boss kinds need a Big template, and ReadTemplate has already refused any Big one
  // that is not a Boss.
  switch (EnemyWave::FinalWaveKind(level.level, last)) {
    case SpawnEnemyType::SpawnSmall: CheckHasSize(level, EnemySize::Small, final); break;
    case SpawnEnemyType::SpawnMedium: CheckHasSize(level, EnemySize::Medium, final); break;
    case SpawnEnemyType::SpawnBoss:
    case SpawnEnemyType::SpawnSpecialBoss: CheckHasSize(level, EnemySize::Big, final); break;
    case SpawnEnemyType::SpawnTreasure: break;  // the treasure template, not the level's list
  }
}

// Each channel runs from 0 to 1, so a red of 128 is refused as "outside 0..1". Alpha has no
// default and must be written.
engine::Color ReadColor(const Json& json, const Entry& entry) {
  const Json& value = Require(json, "backgroundColor", entry);
  if (!value.is_array() || value.size() != 4) {
    entry.Fail(Quoted("backgroundColor") + " must be four numbers r, g, b, a");
  }
  const std::array<const char*, 4> parts{"red", "green", "blue", "alpha"};
  std::array<float, 4> rgba{};
  for (size_t i = 0; i < 4; ++i) {
    rgba[i] = Fraction(value[i], Quoted("backgroundColor") + " " + parts[i], 0.0f, 1.0f, entry);
  }
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Borrows the templates and both systems, so they must outlive it. Either system may be null, and
// the lookup that depends on it is then skipped.
struct LevelReader {
  const Templates& templates;
  const engine::RenderSystem* render;
  const engine::AudioSystem* audio;

  // The expected number is the record's place in the list, counted from 1. A third record that
  // says level 4 is refused as "entry 3", so gaps, repeats and wrong order all fail, and level N
  // ends up at index N - 1. BlockBackgrounds relies on that.
  DungeonLevelData Read(const Json& json, int32_t expected, const Entry& top) const {
    const Entry position = top.Child("entry " + std::to_string(expected));
    if (!json.is_object()) position.Fail("must be an object");
    DungeonLevelData level;
    level.level = Integer(Require(json, "level", position), Quoted("level"), position);
    if (level.level != expected) {
      position.Fail("is level " + std::to_string(level.level) + " where level " + std::to_string(expected) +
                    " was expected (levels run from 1 without gaps)");
    }
    const Entry entry = top.Child("level " + std::to_string(expected));
    level.levelColorType = Named(json, "levelColorType", COLOR_NAMES, entry);
    level.bgmClipName = Name(json, "bgmClipName", entry);
    if (audio && !audio->FindClip(level.bgmClipName)) {
      entry.Fail("music " + Quoted(level.bgmClipName) + " is not a loaded clip");
    }
    level.enemyWaveArray = ReadWaves(json, entry);
    level.enemyDataArr = ReadTemplateNames(json, entry);
    level.backgroundTexture.name = Name(json, "backgroundTexture", entry);
    if (render) {
      level.backgroundTexture.texture = render->FindTexture(level.backgroundTexture.name);
      if (!level.backgroundTexture.texture) {
        entry.Fail("background texture " + Quoted(level.backgroundTexture.name) + " is not loaded");
      }
    }
    level.backgroundColor = ReadColor(json, entry);
    // Runs after both the waves and the template list are read, since it compares one with the
    // other.
    CheckWaves(level, entry);
    return level;
  }

  // Checks only that each value is an integer that fits; whether it describes a usable wave is
  // left to CheckWaves.
  std::vector<int32_t> ReadWaves(const Json& json, const Entry& entry) const {
    const Json& list = Require(json, "enemyWaveArray", entry);
    if (!list.is_array() || list.empty()) entry.Fail(Quoted("enemyWaveArray") + " must hold at least one wave");
    std::vector<int32_t> waves;
    for (size_t i = 0; i < list.size(); ++i) {
      waves.push_back(Integer(list[i], "the value", entry.Child("wave " + std::to_string(i + 1))));
    }
    return waves;
  }

  // Turns names into shared pointers, so a level keeps its templates alive without the lookup. A
  // name listed twice is kept twice, in file order.
  std::vector<std::shared_ptr<const EnemyData>> ReadTemplateNames(const Json& json, const Entry& entry) const {
    const Json& list = Require(json, "enemyDataArr", entry);
    if (!list.is_array() || list.empty()) entry.Fail(Quoted("enemyDataArr") + " must name at least one template");
    std::vector<std::shared_ptr<const EnemyData>> out;
    for (const Json& name : list) {
      if (!name.is_string()) entry.Fail(Quoted("enemyDataArr") + " must hold template names");
      const auto it = templates.byName.find(name.get<std::string>());
      if (it == templates.byName.end()) entry.Fail("unknown template " + Quoted(name.get<std::string>()));
      out.push_back(it->second);
    }
    return out;
  }
};

std::vector<DungeonLevelData> ReadLevels(const std::string& text, const std::string& file, const LevelReader& reader) {
  const Json root = Parse(text, file);
  const Entry top{file};
  const Json& list = NonEmptyArray(root, "levels", top);
  std::vector<DungeonLevelData> levels;
  levels.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) levels.push_back(reader.Read(list[i], static_cast<int32_t>(i + 1), top));
  return levels;
}

}  // namespace

// With 25 levels the loop visits indexes 0, 10 and 20, which are levels 1, 11 and 21, and returns
// three backgrounds; a short last block still gets its own. An empty table gives an empty list.
std::vector<DungeonLevelData::BackgroundTexture> LevelTableLoader::Table::BlockBackgrounds() const {
  std::vector<DungeonLevelData::BackgroundTexture> blocks;
  for (size_t i = 0; i < dungeonLevelDataArr.size(); i += 10) {
    blocks.push_back(dungeonLevelDataArr[i].backgroundTexture);
  }
  return blocks;
}

// generic_string writes forward slashes on every platform, so the messages read the same
// everywhere.
std::string LevelTableLoader::EnemiesFileName() const { return (assets_ / ENEMIES_FILE).generic_string(); }

std::string LevelTableLoader::LevelsFileName() const { return (assets_ / LEVELS_FILE).generic_string(); }

// Both files are read before either is parsed, so an unreadable levels file is reported even when
// the templates also hold a mistake.
bool LevelTableLoader::Load(Table& table, std::string& error) const {
  std::string enemiesText;
  std::string levelsText;
  if (!ReadFile(assets_ / ENEMIES_FILE, enemiesText)) {
    error = EnemiesFileName() + ": cannot be read";
    return false;
  }
  if (!ReadFile(assets_ / LEVELS_FILE, levelsText)) {
    error = LevelsFileName() + ": cannot be read";
    return false;
  }
  return LoadText(enemiesText, levelsText, table, error);
}

// Everything is built in locals, so a throw from either read leaves the caller's table as it was.
bool LevelTableLoader::LoadText(const std::string& enemiesText, const std::string& levelsText, Table& table,
                                std::string& error) const {
  try {
    Templates templates = ReadTemplates(enemiesText, EnemiesFileName());
    const LevelReader reader{templates, render_, audio_};
    std::vector<DungeonLevelData> levels = ReadLevels(levelsText, LevelsFileName(), reader);
    // The templates are moved out only now, when the reader that refers to them has finished; the
    // levels hold their own pointers.
    table.enemyDataArr = std::move(templates.inOrder);
    table.treasureEnemyData = std::move(templates.treasure);
    table.dungeonLevelDataArr = std::move(levels);
    return true;
  } catch (const Refusal& refusal) {
    error = refusal.what();
    return false;
  } catch (const Json::exception& e) {  // a check missed; still a refusal, never an abort
    error = LevelsFileName() + ": " + e.what();
    return false;
  }
}
