/*
 * Decides whether a key-value document could be progress that a save wrote. A table holds one rule
 * for each allowed key, with its kind and range; Check refuses a key without a rule, then requires
 * the dungeon level, then runs CheckEntry on each rule whose key is present. CheckEntry reads the
 * value as the type its kind asks for and passes the dictionary kinds on to CheckDictionary. An
 * empty string means accepted, any other is the reason for the refusal. The last functions read
 * the save counter, which tells the newer of two copies.
 */
#include "persistence/ProgressRules.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <string_view>

#include "core/Enums.hpp"
#include "items/InventorySlot.hpp"
#include "items/MixBook.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/WeaponSlot.hpp"
#include "skills/SkillSlot.hpp"

namespace {

using engine::IntDictionary;
using engine::KeyValueFile;

// A kind picks the type an entry is read as and the test it gets. A new scalar kind needs its own
// case in CheckEntry, or the default there reads it as a dictionary; a new dictionary kind needs
// one in CheckDictionary, or it is tested as skill slots.
enum class Kind { Int, Float, Bool, Date, Time, Weapon, Armor, Stacks, RareStacks, Skills, SkillSlots, MixBook };

struct Rule {
  std::string_view key;
  Kind kind;
  // Both ends are inclusive, and stay 0 for kinds that do not use them. A double holds every
  // int32_t exactly, so one pair of fields serves whole numbers up to kIntTop as well as rates.
  double low = 0;
  double high = 0;
};

constexpr int32_t kIntTop = std::numeric_limits<int32_t>::max();
constexpr double kLifeTop = 1e9;

// A key that a save writes must have a rule here, or Check refuses the whole document. For the
// dictionary kinds the range applies to the value of each pair, not to its key, so a MixBook entry
// with 0 outcomes is refused.
constexpr std::array kRules{
    Rule{"GameData.DungeonLevel", Kind::Int, 1, ProgressRules::MAX_DUNGEON_LEVEL},
    Rule{"GameData.RebirthCount", Kind::Int, 0, ProgressRules::MAX_REBIRTHS},
    Rule{"GameData.AdditionalRareItemDropRate", Kind::Float, 0, ProgressRules::MAX_RATE},
    Rule{"GameData.MaxAdditionalRareItemDropRate", Kind::Float, 0, ProgressRules::MAX_RATE},
    Rule{"GameData.AdditionalItemDropRate", Kind::Float, 0, ProgressRules::MAX_RATE},
    Rule{"GameData.MaxAdditionalItemDropRate", Kind::Float, 0, ProgressRules::MAX_RATE},
    Rule{"GameData.AdditionalAttackSpeed", Kind::Float, 0, ProgressRules::MAX_RATE},
    Rule{"GameData.MaxAdditionalAttackSpeed", Kind::Float, 0, ProgressRules::MAX_RATE},
    Rule{"GameData.DodgeRate", Kind::Float, 0, ProgressRules::MAX_DODGE},
    Rule{"GameData.MaxDodgeRate", Kind::Float, 0, ProgressRules::MAX_DODGE},
    Rule{"GameData.AdditionalManaRegen", Kind::Float, 0, ProgressRules::MAX_RATE},
    Rule{"GameData.MaxAdditionalManaRegen", Kind::Float, 0, ProgressRules::MAX_RATE},
    Rule{"GameData.TodayWatchADNumberth", Kind::Int, 1, ProgressRules::MAX_AD_COUNTER},
    Rule{"GameData.LastExeDate", Kind::Date},
    Rule{"GameData.SaveTime", Kind::Time},
    Rule{"InventoryItem", Kind::Stacks, 0, InventorySlot::maxStack},
    Rule{"RareItem", Kind::RareStacks, 0, ProgressRules::MAX_RARE_STACKS},
    Rule{"Strength", Kind::Int, ProgressRules::MIN_ATTRIBUTE, ProgressRules::MAX_ATTRIBUTE},
    Rule{"Dexterity", Kind::Int, ProgressRules::MIN_ATTRIBUTE, ProgressRules::MAX_ATTRIBUTE},
    Rule{"Intelligence", Kind::Int, ProgressRules::MIN_ATTRIBUTE, ProgressRules::MAX_ATTRIBUTE},
    Rule{"PlayerSkill", Kind::Skills, 1, SkillSlot::MAX_SKILL_LEVEL},
    Rule{"PlayerSkillSetting", Kind::SkillSlots},
    Rule{"CurrentLife", Kind::Float, 0, kLifeTop},
    Rule{"CurrentMana", Kind::Float, 0, kLifeTop},
    Rule{"CurrentSwordLevel", Kind::Int, 1, WeaponSlot::WEAPON_MAX_LEVEL},
    Rule{"CurrentBowLevel", Kind::Int, 1, WeaponSlot::WEAPON_MAX_LEVEL},
    Rule{"CurrentStaffLevel", Kind::Int, 1, WeaponSlot::WEAPON_MAX_LEVEL},
    Rule{"CurrentSwordEXP", Kind::Int, 0, ProgressRules::MAX_EXP},
    Rule{"CurrentBowEXP", Kind::Int, 0, ProgressRules::MAX_EXP},
    Rule{"CurrentStaffEXP", Kind::Int, 0, ProgressRules::MAX_EXP},
    Rule{"EquippedWeaponType", Kind::Weapon},
    Rule{"CurrentPlateLevel", Kind::Int, 1, ArmorSlot::ARMOR_MAX_LEVEL},
    Rule{"CurrentLeatherLevel", Kind::Int, 1, ArmorSlot::ARMOR_MAX_LEVEL},
    Rule{"CurrentClothLevel", Kind::Int, 1, ArmorSlot::ARMOR_MAX_LEVEL},
    Rule{"CurrentPlateEXP", Kind::Int, 0, ProgressRules::MAX_EXP},
    Rule{"CurrentLeatherEXP", Kind::Int, 0, ProgressRules::MAX_EXP},
    Rule{"CurrentClothEXP", Kind::Int, 0, ProgressRules::MAX_EXP},
    Rule{"EquippedArmorType", Kind::Armor},
    Rule{"UST_BTN1", Kind::Bool}, Rule{"UST_BTN2", Kind::Bool}, Rule{"UEQ_BTN1", Kind::Bool},
    Rule{"UEQ_BTN2", Kind::Bool}, Rule{"USK_BTN1", Kind::Bool}, Rule{"USK_BTN2", Kind::Bool},
    Rule{"COM_BTN1", Kind::Bool}, Rule{"COM_BTN2", Kind::Bool}, Rule{"RIT_BTN1", Kind::Bool},
    Rule{"RIT_BTN2", Kind::Bool},
    Rule{ProgressRules::SAVE_COUNTER_KEY, Kind::Int, 0, kIntTop},
    Rule{ProgressRules::MIX_BOOK_KEY, Kind::MixBook, 1, MixBook::ALL_OUTCOMES},
};

constexpr std::array<SkillId, 14> kSkills{SkillId::SpeedUp,    SkillId::Thrust,      SkillId::SwordBeam, SkillId::ChargeAttack,
                                          SkillId::DoubleShot, SkillId::DefenceUp,   SkillId::ChargeShot, SkillId::ArrowRain,
                                          SkillId::Blizzard,   SkillId::Recharge,    SkillId::CriticalUp, SkillId::DamageUp,
                                          SkillId::PoisonCloud, SkillId::MeteorStrike};
// Slots are numbered 0 to 6. SaveLoadManager.cpp has its own constant of this name; the two must
// stay equal, or the check and the load would disagree on which slots exist.
constexpr int32_t kSkillSlots = 7;
// The inventory's stacks and the rare items are numbered below this.
constexpr int32_t kItemIndexTop = 64;

bool KnownSkill(int32_t id) { return ProgressRules::KnownSkill(id); }

// NaN fails both comparisons and so counts as out of range.
bool In(double value, const Rule& rule) { return value >= rule.low && value <= rule.high; }

std::string OutOfRange(const Rule& rule, const std::string& what) {
  return "\"" + std::string(rule.key) + "\" holds " + what + ", outside what the game can have";
}

// The first bad pair ends the check and is named in the reason: a RareItem pair 70 -> 2 is refused
// because 70 is not below kItemIndexTop. An empty dictionary passes.
std::string CheckDictionary(const KeyValueFile& file, const Rule& rule) {
  IntDictionary entries;
  if (!file.TryRead(rule.key, entries)) return "\"" + std::string(rule.key) + "\" is not a dictionary";
  for (const auto& [key, value] : entries) {
    const std::string pair = std::to_string(key) + " -> " + std::to_string(value);
    switch (rule.kind) {
      case Kind::Stacks:
      case Kind::RareStacks:
        if (key < 0 || key >= kItemIndexTop || !In(value, rule)) return OutOfRange(rule, pair);
        break;
      case Kind::Skills:
        if (!KnownSkill(key) || !In(value, rule)) return OutOfRange(rule, pair);
        break;
      case Kind::MixBook:
        if (!MixBook::KnownKey(key) || !In(value, rule)) return OutOfRange(rule, pair);
        break;
      default:  // the skill slots
        // -1 stands for an empty slot, so 0 -> -1 passes while 7 -> -1 fails on the slot number.
        if (key < 0 || key >= kSkillSlots || (value != -1 && !KnownSkill(value))) return OutOfRange(rule, pair);
        break;
    }
  }
  return {};
}

std::string CheckEntry(const KeyValueFile& file, const Rule& rule) {
  const std::string key(rule.key);
  const auto wrongType = [&key](const char* type) { return "\"" + key + "\" is not " + type; };
  switch (rule.kind) {
    case Kind::Int: {
      int32_t value = 0;
      if (!file.TryRead(key, value)) return wrongType("a whole number");
      return In(value, rule) ? std::string() : OutOfRange(rule, std::to_string(value));
    }
    case Kind::Float: {
      float value = 0;
      if (!file.TryRead(key, value)) return wrongType("a number");
      return In(value, rule) ? std::string() : OutOfRange(rule, std::to_string(value));
    }
    case Kind::Bool: {
      bool value = false;
      return file.TryRead(key, value) ? std::string() : wrongType("true or false");
    }
    case Kind::Date:
    case Kind::Time: {
      // A date is YYYYMMDD, a time seconds since 1970; empty, either was never set.
      std::string value;
      if (!file.TryRead(key, value)) return wrongType("a text");
      // all_of is true for an empty text, which is how an unset value passes.
      const bool digits = std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
      // A date is checked for its shape alone: 20240131 passes, 2024013 fails with seven digits. A
      // time of up to 18 digits fits a signed 64-bit number.
      const bool sized = rule.kind == Kind::Date ? value.empty() || value.size() == 8 : value.size() <= 18;
      return digits && sized ? std::string() : OutOfRange(rule, "\"" + value + "\"");
    }
    case Kind::Weapon: {
      WeaponType value{};
      if (!file.TryRead(key, value)) return wrongType("a weapon type");
      const auto raw = static_cast<int32_t>(value);
      // A stored number may match no enumerator, so it is compared as an integer; this relies on
      // Sword and Staff being the lowest and highest valid values.
      return raw >= static_cast<int32_t>(WeaponType::Sword) && raw <= static_cast<int32_t>(WeaponType::Staff)
                 ? std::string()
                 : OutOfRange(rule, std::to_string(raw));
    }
    case Kind::Armor: {
      ArmorType value{};
      if (!file.TryRead(key, value)) return wrongType("an armor type");
      const auto raw = static_cast<int32_t>(value);
      return raw >= static_cast<int32_t>(ArmorType::Plate) && raw <= static_cast<int32_t>(ArmorType::Cloth)
                 ? std::string()
                 : OutOfRange(rule, std::to_string(raw));
    }
    default: return CheckDictionary(file, rule);
  }
}

}  // namespace

std::string ProgressRules::Check(const KeyValueFile& file) {
  for (const std::string& key : file.Keys()) {
    const bool known = std::any_of(kRules.begin(), kRules.end(), [&key](const Rule& rule) { return rule.key == key; });
    if (!known) return "\"" + key + "\" is not a key of the progress";
  }
  if (!file.Exists("GameData.DungeonLevel")) return "it holds no dungeon level";
  for (const Rule& rule : kRules) {
    // Apart from the dungeon level a key may be missing: a document holding only
    // GameData.DungeonLevel at 5 passes, while a level of 1000 is refused against the top of 999.
    if (!file.Exists(rule.key)) continue;
    if (std::string why = CheckEntry(file, rule); !why.empty()) return why;
  }
  return {};
}

bool ProgressRules::KnownSkill(int32_t id) {
  return std::any_of(kSkills.begin(), kSkills.end(), [id](SkillId s) { return static_cast<int32_t>(s) == id; });
}

int32_t ProgressRules::SaveCounter(const KeyValueFile& file) {
  int32_t counter = 0;
  // A missing counter, one of another type and a negative one all count as 0, the oldest a
  // document can be.
  return file.TryRead(SAVE_COUNTER_KEY, counter) && counter > 0 ? counter : 0;
}

int64_t ProgressRules::SaveCounterOf(std::string_view text) {
  // The path only gives the object something to be built with: the content comes from the text,
  // and nothing is saved here.
  KeyValueFile file(std::filesystem::temp_directory_path() / "sealkeep-unbound", "progress.qsv");
  // -1 lies below every value SaveCounter returns, so a text that is no document cannot pass for
  // the newer copy.
  if (!file.LoadText(text)) return -1;
  return SaveCounter(file);
}
