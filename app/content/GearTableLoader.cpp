/*
 * Turns the weapon and armor JSON files into per-level records and refuses a table at its first
 * fault. LoadWeapons and LoadArmors read the file and pass its text to ParseWeapons and
 * ParseArmors, which check the top-level names and send each item's array through ParseItem. That
 * template calls ParseWeapon or ParseArmor once per level. A Place travels along with the data, so
 * the small field readers can throw a GearTableLoader::Error that says where the fault is. Sprites
 * are looked up during parsing, so they must be registered beforehand.
 */
#include "app/content/GearTableLoader.hpp"

#include <fstream>
#include <initializer_list>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/storage/JsonNumbers.hpp"
#include "platform/storage/SafeFile.hpp"
#include "platform/render/RenderSystem.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/WeaponSlot.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int LEVEL_COUNT = WeaponSlot::WEAPON_MAX_LEVEL;
static_assert(ArmorSlot::ARMOR_MAX_LEVEL == LEVEL_COUNT, "one level check serves both tables");

/// Where a fault sits: the file and, once known, the entry.
struct Place {
  std::string file;
  std::string entry;

  [[noreturn]] void Fail(const std::string& fault) const {
    throw GearTableLoader::Error(file + (entry.empty() ? "" : ": " + entry) + ": " + fault);
  }
};

json ParseDocument(std::string_view text, const Place& place) {
  // The false turns off the library's exceptions and yields a discarded value instead, so broken
  // JSON is reported as this loader's own Error, the type ContentLoader catches.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) place.Fail("not valid JSON");
  if (!document.is_object()) place.Fail("the table must be an object");
  return document;
}

// Throws when the file cannot be read, adding the reason in brackets if one was given.
std::string ReadFile(const fs::path& path) {
  std::string bytes, why;
  if (engine::SafeFile::ReadAll(path, bytes, why) != engine::SafeFile::ReadResult::Ok) {
    throw GearTableLoader::Error(path.string() + ": cannot be read" + (why.empty() ? "" : " (" + why + ")"));
  }
  return bytes;
}

// Catches misspelt names that would otherwise go unnoticed, since an absent optional field is
// accepted silently. A "comment" field is allowed both in the document and in its records.
void RejectUnknownKeys(const json& object, std::initializer_list<const char*> known, const Place& place) {
  const std::set<std::string> names(known.begin(), known.end());
  for (const auto& [key, value] : object.items()) {
    if (key != "comment" && !names.contains(key)) place.Fail("unknown field \"" + key + "\"");
  }
}

/// The records of one item: an array of 11 objects.
const json& ItemRecords(const json& document, const std::string& item, const Place& place) {
  if (!document.contains(item)) place.Fail("the item \"" + item + "\" is missing");
  const json& records = document.at(item);
  if (!records.is_array()) place.Fail("\"" + item + "\" must be an array of records");
  // The exact size is checked here so that ParseItem can index the array without a bounds check.
  // The returned reference points into the document, which has to outlive it.
  if (records.size() != LEVEL_COUNT) {
    place.Fail("\"" + item + "\" has " + std::to_string(records.size()) + " levels, expected " +
               std::to_string(LEVEL_COUNT));
  }
  return records;
}

// The fallback applies only to an absent field. A field that is present but empty, or not a text,
// is refused.
std::string TextField(const json& record, const char* key, const std::string& fallback, const Place& place) {
  if (!record.contains(key)) return fallback;
  const json& value = record.at(key);
  if (!value.is_string() || value.get<std::string>().empty()) place.Fail(std::string(key) + " must be a non-empty text");
  return value.get<std::string>();
}

int IntField(const json& record, const char* key, const Place& place) {
  if (!record.contains(key)) place.Fail(std::string(key) + " is missing");
  const json& value = record.at(key);
  // The conversion gives no value for a number that does not fit, so an oversized level or
  // experience value is refused, not wrapped.
  const std::optional<int32_t> number = engine::Int32(value);
  if (!number) place.Fail(std::string(key) + " must be a whole number of 32 bits");
  return *number;
}

float NumberField(const json& record, const char* key, const Place& place) {
  if (!record.contains(key)) place.Fail(std::string(key) + " is missing");
  const json& value = record.at(key);
  // Checked for range as a float, since the records store damage and defense in that type.
  const std::optional<float> number = engine::FiniteFloat(value);
  if (!number) place.Fail(std::string(key) + " must be a number within a float's range");
  return *number;
}

/// The level must be the entry's place; the last level cannot be left, so it needs no experience.
void CheckLevelAndExperience(int level, int levelUpEXP, int index, const Place& place) {
  // The index counts from 0 and levels from 1, so the record at index 4 must say level 5. This
  // catches swapped, repeated and skipped levels.
  if (level != index + 1) {
    place.Fail("level " + std::to_string(level) + " out of order, expected " + std::to_string(index + 1));
  }
  // With 11 levels, levels 1 to 10 need a positive value and level 11 exactly 0.
  if (level < LEVEL_COUNT && levelUpEXP <= 0) place.Fail("levelUpEXP must be positive");
  if (level == LEVEL_COUNT && levelUpEXP != 0) place.Fail("levelUpEXP of the last level must be 0");
}

/// A picture named in the record: null when absent and not required, else a registered sprite.
std::shared_ptr<const engine::Sprite> SpriteField(const json& record, const char* key, bool required,
                                                  const engine::RenderSystem& render, const Place& place) {
  // Absence and a wrong name are treated differently: an optional picture may be left out, but
  // once named it must exist.
  if (!record.contains(key)) {
    if (required) place.Fail(std::string(key) + " is missing");
    return nullptr;
  }
  const json& value = record.at(key);
  if (!value.is_string()) place.Fail(std::string(key) + " must be a sprite name");
  const std::string name = value.get<std::string>();
  std::shared_ptr<const engine::Sprite> sprite = render.FindSprite(name);
  if (!sprite) place.Fail(std::string(key) + " \"" + name + "\" is not a registered sprite");
  return sprite;
}

/// Which pictures the hero's attacks and skills take from each weapon.
struct WeaponNeeds {
  // Each flag makes one field, or the three colour fields together, mandatory. A picture that is
  // not needed may still be given, and is then resolved and checked like the others. The plain
  // sprite and the icon have no flag because all weapons need them.
  bool charged = false;
  bool chargedColours = false;
  bool projectile = false;
  bool chargedProjectile = false;
  bool projectileObject = false;
};

WeaponNeeds NeedsOf(WeaponType type) {
  // Flags not named in a return stay false, so the sword requires its charged sprite and no
  // projectile. A new weapon type needs a case here, or nothing beyond sprite and icon is demanded
  // of it.
  switch (type) {
    case WeaponType::Sword: return {.charged = true};
    case WeaponType::Bow: return {.projectile = true, .chargedProjectile = true};
    case WeaponType::Staff: return {.chargedColours = true, .projectile = true, .projectileObject = true};
  }
  return {};
}

Weapon ParseWeapon(const json& record, WeaponType type, int index, const engine::RenderSystem& render,
                   const Place& place) {
  if (!record.is_object()) place.Fail("the record must be an object");
  RejectUnknownKeys(record,
                    {"weaponName", "sprite", "iconSprite", "chargedSprite", "chargedRedSprite", "chargedGreenSprite",
                     "chargedBlueSprite", "projectileSprite", "chargedProjectileSprite", "projectileObject",
                     "weaponLevel", "weaponDamage", "levelUpEXP"},
                    place);
  const WeaponNeeds needs = NeedsOf(type);
  Weapon weapon;
  // Without a name in the record, the default from a fresh Weapon is kept.
  weapon.weaponName = TextField(record, "weaponName", weapon.weaponName, place);
  weapon.sprite = SpriteField(record, "sprite", true, render, place);
  weapon.iconSprite = SpriteField(record, "iconSprite", true, render, place);
  weapon.chargedSprite = SpriteField(record, "chargedSprite", needs.charged, render, place);
  weapon.chargedRedSprite = SpriteField(record, "chargedRedSprite", needs.chargedColours, render, place);
  weapon.chargedGreenSprite = SpriteField(record, "chargedGreenSprite", needs.chargedColours, render, place);
  weapon.chargedBlueSprite = SpriteField(record, "chargedBlueSprite", needs.chargedColours, render, place);
  weapon.projectileSprite = SpriteField(record, "projectileSprite", needs.projectile, render, place);
  weapon.chargedProjectileSprite =
      SpriteField(record, "chargedProjectileSprite", needs.chargedProjectile, render, place);
  // The field is read when the weapon needs it or the record has it. TextField returns the empty
  // fallback only for an absent field, so the check below fires for a staff without one; an empty
  // text has already been refused.
  if (needs.projectileObject || record.contains("projectileObject")) {
    weapon.projectileObject = TextField(record, "projectileObject", "", place);
    if (weapon.projectileObject.empty()) place.Fail("projectileObject is missing");
  }
  // The type comes from the array the record stands in. A "weaponType" field in the record would
  // be refused as unknown.
  weapon.weaponType = type;
  weapon.weaponLevel = IntField(record, "weaponLevel", place);
  weapon.weaponDamage = NumberField(record, "weaponDamage", place);
  weapon.levelUpEXP = IntField(record, "levelUpEXP", place);
  CheckLevelAndExperience(weapon.weaponLevel, weapon.levelUpEXP, index, place);
  // Refuses zero as well as negative values; written this way round, the test would also refuse a
  // NaN.
  if (!(weapon.weaponDamage > 0)) place.Fail("weaponDamage must be positive");
  return weapon;
}

// Follows the same steps as ParseWeapon, but the one picture is required for all armor types, so
// no table of needs is involved.
Armor ParseArmor(const json& record, ArmorType type, int index, const engine::RenderSystem& render,
                 const Place& place) {
  if (!record.is_object()) place.Fail("the record must be an object");
  RejectUnknownKeys(record, {"armorName", "sprite", "armorLevel", "defense", "bonus", "levelUpEXP"}, place);
  Armor armor;
  armor.armorName = TextField(record, "armorName", armor.armorName, place);
  armor.sprite = SpriteField(record, "sprite", true, render, place);
  armor.armorType = type;
  armor.armorLevel = IntField(record, "armorLevel", place);
  armor.defense = NumberField(record, "defense", place);
  armor.bonus = IntField(record, "bonus", place);
  armor.levelUpEXP = IntField(record, "levelUpEXP", place);
  CheckLevelAndExperience(armor.armorLevel, armor.levelUpEXP, index, place);
  if (!(armor.defense > 0)) place.Fail("defense must be positive");
  // Zero is allowed here, unlike for defense.
  if (armor.bonus < 0) place.Fail("bonus must not be negative");
  return armor;
}

// Shared by weapons and armors; `parseOne` turns one record into one object. Records are kept in
// file order, which the level check makes level order, so level n ends up at index n - 1.
template <typename Record, typename Type, typename ParseOne>
std::vector<Record> ParseItem(const json& document, const std::string& item, Type type, const std::string& file,
                              ParseOne parseOne) {
  const json& records = ItemRecords(document, item, Place{file, ""});
  std::vector<Record> out;
  for (int i = 0; i < LEVEL_COUNT; ++i) {
    // The label counts from 1, so the entry number in an error equals the level expected there.
    out.push_back(parseOne(records[i], type, i, Place{file, item + " entry " + std::to_string(i + 1)}));
  }
  return out;
}

}  // namespace

WeaponTables GearTableLoader::ParseWeapons(std::string_view text, const std::string& fileName,
                                           const engine::RenderSystem& render) {
  // The entry is empty because faults found at this stage concern the whole file.
  const Place place{fileName, ""};
  const json document = ParseDocument(text, place);
  // Refuses extra top-level names; a missing one is found by ItemRecords when its array is asked
  // for.
  RejectUnknownKeys(document, {"Sword", "Bow", "Staff"}, place);
  // Binds the render system, so ParseItem does not need to know about sprites.
  auto parseOne = [&render](const json& record, WeaponType type, int index, const Place& at) {
    return ParseWeapon(record, type, index, render, at);
  };
  WeaponTables tables;
  tables.swordArr = ParseItem<Weapon>(document, "Sword", WeaponType::Sword, fileName, parseOne);
  tables.bowArr = ParseItem<Weapon>(document, "Bow", WeaponType::Bow, fileName, parseOne);
  tables.staffArr = ParseItem<Weapon>(document, "Staff", WeaponType::Staff, fileName, parseOne);
  return tables;
}

ArmorTables GearTableLoader::ParseArmors(std::string_view text, const std::string& fileName,
                                         const engine::RenderSystem& render) {
  const Place place{fileName, ""};
  const json document = ParseDocument(text, place);
  RejectUnknownKeys(document, {"Plate", "Leather", "Cloth"}, place);
  // Has the same shape as the weapon version, with ArmorType in place of WeaponType, which is what
  // lets ParseItem serve both.
  auto parseOne = [&render](const json& record, ArmorType type, int index, const Place& at) {
    return ParseArmor(record, type, index, render, at);
  };
  ArmorTables tables;
  tables.plateArr = ParseItem<Armor>(document, "Plate", ArmorType::Plate, fileName, parseOne);
  tables.leatherArr = ParseItem<Armor>(document, "Leather", ArmorType::Leather, fileName, parseOne);
  tables.clothArr = ParseItem<Armor>(document, "Cloth", ArmorType::Cloth, fileName, parseOne);
  return tables;
}

WeaponTables GearTableLoader::LoadWeapons(const fs::path& assetsFolder, const engine::RenderSystem& render) {
  const fs::path path = assetsFolder / WEAPON_FILE;
  // The full path serves as the name in errors, so a message shows which assets folder was read.
  return ParseWeapons(ReadFile(path), path.string(), render);
}

ArmorTables GearTableLoader::LoadArmors(const fs::path& assetsFolder, const engine::RenderSystem& render) {
  const fs::path path = assetsFolder / ARMOR_FILE;
  return ParseArmors(ReadFile(path), path.string(), render);
}
