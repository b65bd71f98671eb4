/*
 * Builds the skill table from three documents: the skill records and the English and Korean texts.
 * Load reads the files and passes them to LoadText, which indexes both text tables by key, then
 * lets SkillReader check each record and fill in its texts. The records are gathered by id and
 * finally copied out in catalogue order, which also reveals a missing skill. The first problem
 * throws Refusal, which LoadText turns into false and a message, and the caller's table is
 * replaced only after everything has passed.
 */
#include "app/content/SkillTableLoader.hpp"

#include <array>
#include <map>
#include <set>

#include "app/content/TableReading.hpp"
#include "platform/render/RenderSystem.hpp"

namespace {

using namespace table_reading;

// Used in both directions: to read "skillType" from a record, and to name the two families when
// they disagree.
constexpr std::array<NamedValue<SkillType>, 4> SKILL_TYPE_NAMES{{
    {"Str", SkillType::Str},
    {"Dex", SkillType::Dex},
    {"Int", SkillType::Int},
    {"Sup", SkillType::Sup},
}};

// A field outside this set is refused, so each field that Read takes from a record must be listed
// here. "comment" is accepted and ignored. Names and descriptions are absent because they come
// from the text tables, so writing one into a record is an error.
const std::set<std::string, std::less<>> KNOWN_FIELDS{
    "comment",        "skillKey",           "skillType",
    "sprite",         "lockedSprite",       "skillBaseDamage",
    "skillDamagePerLevel", "skillDmgMultiplier", "skillUpgradeBaseCost",
    "skillUpgradeCostMultiplier", "manaCost", "manaStoneCost",
    "maxCooldown"};

using TextTable = std::map<std::string, std::string, std::less<>>;

/// The key-to-text pairs of a text table: {"items": [{"key", "value"}, ...]}.
TextTable ReadTexts(const std::string& text, const std::string& file) {
  const Json root = Parse(text, file);
  const Entry top{file};
  if (!root.is_object()) top.Fail("must be an object with " + Quoted("items"));
  const Json& list = Require(root, "items", top);
  if (!list.is_array()) top.Fail(Quoted("items") + " must be a list");
  TextTable texts;
  for (const Json& item : list) {
    // Unusable items are skipped rather than refused; if a skill needs one of them, TextOf reports
    // it as missing. The presence of both keys must be tested before the lookups below, because
    // indexing a const JSON object with an absent key is undefined.
    if (!item.is_object() || !item.contains("key") || !item.contains("value")) continue;
    // When a key occurs twice, the later text replaces the earlier one.
    if (item["key"].is_string() && item["value"].is_string()) texts[item["key"].get<std::string>()] = item["value"];
  }
  return texts;
}

// An empty text counts as missing. Only the keys that skills ask for pass through here, so other
// gaps in a text table go unnoticed.
std::string TextOf(const TextTable& texts, const std::string& key, const std::string& file) {
  const auto it = texts.find(key);
  if (it == texts.end() || it->second.empty()) Entry{file}.Fail("the skill text " + Quoted(key) + " is missing");
  return it->second;
}

// Accepts whole and fractional numbers, including 0; the fields that need a higher minimum are
// checked again in Read.
double Number(const Json& record, const char* key, const Entry& entry) {
  const Json& value = Require(record, key, entry);
  if (!value.is_number()) entry.Fail(Quoted(key) + " must be a number");
  const double number = value.get<double>();
  if (number < 0) entry.Fail(Quoted(key) + " must not be negative");
  return number;
}

// A value such as 12.0 is refused, as JSON stores it as a floating-point number. The upper limit
// of 1,000,000,000 is below the 32-bit maximum of 2,147,483,647, so the cast keeps the value.
int32_t WholeNumber(const Json& record, const char* key, const Entry& entry) {
  const Json& value = Require(record, key, entry);
  if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 1'000'000'000) {
    entry.Fail(Quoted(key) + " must be a whole number from 0");
  }
  return static_cast<int32_t>(value.get<int64_t>());
}

// Holds references to the text tables and file names instead of copies, so they must outlive the
// reader. LoadText keeps them as locals beside it.
struct SkillReader {
  const engine::RenderSystem* render;
  const TextTable& english;
  const TextTable& korean;
  const std::string& englishFile;
  const std::string& koreanFile;

  std::shared_ptr<const engine::Sprite> Picture(const Json& record, const char* key, const Entry& entry) const {
    // Read before the render system is tested, so an absent or empty picture name is refused even
    // when no pictures can be looked up.
    const std::string name = Name(record, key, entry);
    if (render == nullptr) return nullptr;
    auto sprite = render->FindSprite(name);
    if (!sprite) entry.Fail(Quoted(key) + " " + Quoted(name) + " is not a registered picture");
    return sprite;
  }

  SkillInfo Read(const Json& record, size_t position, const Entry& top) const {
    // Refusals give the position, counted from 1, until the id is known to be valid; from then on
    // they give the id.
    const Entry at = top.Child("skill " + std::to_string(position + 1));
    if (!record.is_object()) at.Fail("must be an object");
    const Json& keyValue = Require(record, "skillKey", at);
    if (!keyValue.is_number_integer()) at.Fail(Quoted("skillKey") + " must be a skill id");
    const int64_t key = keyValue.get<int64_t>();
    // The range test guards the cast to 32 bits: 4294968097 is 2^32 + 801 and would otherwise be
    // narrowed to 801 and pass as a real skill.
    const SkillCatalogueEntry* known = key >= 0 && key < 100'000 ? FindSkillCatalogueEntry(static_cast<int32_t>(key))
                                                                 : nullptr;
    if (known == nullptr) at.Fail(Quoted("skillKey") + " " + std::to_string(key) + " is no skill id");
    const Entry entry = top.Child("skill " + std::to_string(key));
    for (const auto& [field, value] : record.items()) {
      if (!KNOWN_FIELDS.contains(field)) entry.Fail("unknown field " + Quoted(field));
    }

    SkillInfo info;
    info.skillKey = static_cast<int32_t>(key);
    info.skillType = Named(record, "skillType", SKILL_TYPE_NAMES, entry);
    // The family is stored in the record but decided by the catalogue, so a disagreement is
    // refused instead of letting either side win.
    if (info.skillType != known->family) {
      entry.Fail(Quoted("skillType") + " is " + std::string(NameOf(info.skillType, SKILL_TYPE_NAMES)) + ", " +
                 known->name + " is a " + std::string(NameOf(known->family, SKILL_TYPE_NAMES)) + " skill");
    }
    info.sprite = Picture(record, "sprite", entry);
    info.lockedSprite = Picture(record, "lockedSprite", entry);
    info.skillBaseDamage = WholeNumber(record, "skillBaseDamage", entry);
    info.skillDamagePerLevel = WholeNumber(record, "skillDamagePerLevel", entry);
    info.skillDmgMultiplier = static_cast<float>(Number(record, "skillDmgMultiplier", entry));
    info.skillUpgradeBaseCost = static_cast<float>(Number(record, "skillUpgradeBaseCost", entry));
    info.skillUpgradeCostMultiplier = static_cast<float>(Number(record, "skillUpgradeCostMultiplier", entry));
    info.manaCost = static_cast<float>(Number(record, "manaCost", entry));
    info.manaStoneCost = WholeNumber(record, "manaStoneCost", entry);
    info.maxCooldown = static_cast<float>(Number(record, "maxCooldown", entry));
    if (info.skillUpgradeCostMultiplier < 1) entry.Fail(Quoted("skillUpgradeCostMultiplier") + " must be at least 1");
    // Support skills never level, so only the attacking ones need a price.
    if (info.skillType != SkillType::Sup && info.skillUpgradeBaseCost < 1) {
      entry.Fail(Quoted("skillUpgradeBaseCost") + " must be at least 1");
    }
    // Number lets 0 through, so a zero cooldown has to be caught here.
    if (info.maxCooldown <= 0) entry.Fail(Quoted("maxCooldown") + " must be positive");

    // The id is the link to the texts: skill 801 takes its name from "skill_name_801" and its
    // description from "skill_desc_801", in each language.
    const std::string id = std::to_string(key);
    info.skillName_EN = TextOf(english, "skill_name_" + id, englishFile);
    info.skillName_KR = TextOf(korean, "skill_name_" + id, koreanFile);
    info.description_EN = TextOf(english, "skill_desc_" + id, englishFile);
    info.description_KR = TextOf(korean, "skill_desc_" + id, koreanFile);
    return info;
  }
};

}  // namespace

// Searches from the front and returns null for an unknown id. The pointer leads into the vector,
// so it must not be kept after the table is loaded again or its skills change.
const SkillInfo* SkillTableLoader::Table::Find(int32_t skillKey) const {
  for (const SkillInfo& info : skills) {
    if (info.skillKey == skillKey) return &info;
  }
  return nullptr;
}

std::string SkillTableLoader::FileName(const char* file) const { return (assets_ / file).generic_string(); }

bool SkillTableLoader::Load(Table& table, std::string& error) const {
  std::string texts[3];
  // The order must match the order in which the texts are passed to LoadText below.
  const char* files[3] = {SKILLS_FILE, ENGLISH_FILE, KOREAN_FILE};
  for (int i = 0; i < 3; ++i) {
    if (!ReadFile(assets_ / files[i], texts[i])) {
      error = FileName(files[i]) + ": cannot be read";
      return false;
    }
  }
  return LoadText(texts[0], texts[1], texts[2], table, error);
}

bool SkillTableLoader::LoadText(const std::string& skillsText, const std::string& englishText,
                                const std::string& koreanText, Table& table, std::string& error) const {
  try {
    const std::string file = FileName(SKILLS_FILE);
    const std::string englishFile = FileName(ENGLISH_FILE);
    const std::string koreanFile = FileName(KOREAN_FILE);
    // Both text tables are parsed before the skill records, so a broken text table is reported
    // first even if the records have errors too.
    const TextTable english = ReadTexts(englishText, englishFile);
    const TextTable korean = ReadTexts(koreanText, koreanFile);
    const SkillReader reader{render_, english, korean, englishFile, koreanFile};

    const Json root = Parse(skillsText, file);
    const Entry top{file};
    if (!root.is_object()) top.Fail("must be an object with " + Quoted("skills"));
    const Json& list = Require(root, "skills", top);
    if (!list.is_array()) top.Fail(Quoted("skills") + " must be a list");
    // Keyed by id, so the records may stand in any order in the document.
    std::map<int32_t, SkillInfo> byId;
    for (size_t i = 0; i < list.size(); ++i) {
      SkillInfo info = reader.Read(list[i], i, top);
      // Tested before the insertion because emplace would keep the first record and drop the
      // second without a sign.
      if (byId.contains(info.skillKey)) top.Fail("skill " + std::to_string(info.skillKey) + ": appears twice");
      byId.emplace(info.skillKey, std::move(info));
    }
    Table read;
    // Walking the catalogue instead of the map sets the order of the result and finds any skill
    // that has no record.
    for (const SkillCatalogueEntry& known : SKILL_CATALOGUE) {
      const auto it = byId.find(static_cast<int32_t>(known.id));
      if (it == byId.end()) {
        top.Fail("skill " + std::to_string(static_cast<int32_t>(known.id)) + " (" + known.name + ") is missing");
      }
      read.skills.push_back(std::move(it->second));
    }
    // The result is built in a separate table and moved over last, so a refusal at any earlier
    // step leaves the caller's table unchanged.
    table = std::move(read);
    return true;
  } catch (const Refusal& refusal) {
    error = refusal.what();
    return false;
  }
}
