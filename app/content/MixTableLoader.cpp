/*
 * Reads mixing recipes from JSON into a map from integer key to recipe text, and accepts them only
 * as a complete set. A key packs a gem code and a special stone into one number. ReadTable checks
 * each record and hands its text to CheckRecipe, which parses the numbers only to validate them,
 * so the map keeps the text unchanged. A failed check throws a Refusal, which LoadText turns into
 * its error string and a false result.
 */
#include "app/content/MixTableLoader.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

#include "app/content/TableReading.hpp"
#include "core/Enums.hpp"

namespace {

using namespace table_reading;

// The enum values behind these names have to match the key's last digit, 0 to 2, because ReadTable
// compares the two.
constexpr std::array<NamedValue<SpecialStoneType>, 3> STONE_NAMES{{
    {"Crystal", SpecialStoneType::Crystal},
    {"PowerStone", SpecialStoneType::PowerStone},
    {"SkillStone", SpecialStoneType::SkillStone},
}};
// Leaves room for decimals that cannot sum exactly: three weights of 0.33333 give 0.99999 and
// pass, while three of 0.333 give 0.999 and are refused.
constexpr double WEIGHT_SUM_TOLERANCE = 1e-4;

// Keeps empty parts so that callers can count them. getline yields nothing after a trailing
// separator, so that part is added by hand: "1:2:" becomes "1", "2" and "", and Number then
// refuses the empty one. An empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

/// The whole text as a number, or a refusal naming what it should have been.
double Number(const std::string& text, const std::string& what, const Entry& entry) {
  size_t used = 0;
  double value = 0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // stod stops at the first character it cannot use, so "12abc" leaves used at 2 of 5 and is
  // refused. It also reads "inf" and "nan", hence the finite test.
  if (used == 0 || used != text.size() || !std::isfinite(value)) entry.Fail(what + " " + Quoted(text) + " is not a number");
  return value;
}

// For example, "0.5:0.3:0.2/0:1:2/1:1:5" has weights that sum to 1, items 0, 1 and 2, and
// quantities 1, 1 and 5.
void CheckRecipe(const std::string& recipe, const Entry& entry) {
  const std::vector<std::string> parts = Split(recipe, '/');
  if (parts.size() != 3) entry.Fail("the recipe must be weights/items/quantities, three parts split by \"/\"");
  std::array<std::vector<std::string>, 3> values;
  for (size_t i = 0; i < 3; ++i) {
    values[i] = Split(parts[i], ':');
    if (values[i].size() != 3) entry.Fail("each part of the recipe holds three values split by \":\"");
  }
  double sum = 0;
  for (const std::string& text : values[0]) {
    const double weight = Number(text, "the weight", entry);
    if (weight < 0) entry.Fail("the weight " + Quoted(text) + " is below 0");
    sum += weight;
  }
  if (std::abs(sum - 1) > WEIGHT_SUM_TOLERANCE) entry.Fail("the weights must sum to 1");
  for (const std::string& text : values[1]) {
    const double item = Number(text, "the item", entry);
    if (item != std::floor(item) || item < 0 || item > ToInt(ItemIndex::SkillUnlock)) {
      entry.Fail("the item " + Quoted(text) + " must be a material index from 0 to 11");
    }
  }
  for (const std::string& text : values[2]) {
    const double qty = Number(text, "the quantity", entry);
    if (qty != std::floor(qty) || qty < 1 || qty > 999999) {
      entry.Fail("the quantity " + Quoted(text) + " must be a whole number from 1 to 999999");
    }
  }
}

std::map<int32_t, std::string> ReadTable(const std::string& text, const std::string& file) {
  const Json root = Parse(text, file);
  const Entry top{file};
  if (!root.is_object()) top.Fail("must be an object with " + Quoted("recipes"));
  const Json& list = Require(root, "recipes", top);
  if (!list.is_array()) top.Fail(Quoted("recipes") + " must be a list");
  static const std::set<std::string, std::less<>> known{"comment", "key", "gems", "specialStone", "recipe"};
  std::map<int32_t, std::string> recipes;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& record = list[i];
    Entry entry = top.Child("recipe " + std::to_string(i + 1));
    if (!record.is_object()) entry.Fail("must be an object");
    const Json& keyValue = Require(record, "key", entry);
    if (!keyValue.is_number_integer()) entry.Fail(Quoted("key") + " must be a whole number");
    // A key beyond an int must not wrap round onto a real one.
    if (keyValue.is_number_unsigned() ? keyValue.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                                      : keyValue.get<int64_t>() < std::numeric_limits<int32_t>::min()) {
      entry.Fail(Quoted("key") + " " + keyValue.dump() + " must be a gem code x 10 + a special stone (0 to 2)");
    }
    // The cast keeps the value: the JSON library stores parsed non-negative integers as unsigned
    // and negative ones as signed, so each branch above tests the one bound its value could cross.
    const auto key = static_cast<int32_t>(keyValue.get<int64_t>());
    entry = top.Child("recipe " + std::to_string(key));
    // A misspelt field is refused instead of ignored.
    for (const auto& [name, value] : record.items()) {
      if (!known.contains(name)) entry.Fail("unknown field " + Quoted(name));
    }
    // Key 123 splits into code 12 and stone 3, refused because the stone exceeds 2. Negative keys
    // need their own test: -5 / 10 is 0 and -5 % 10 is -5, which is not above 2.
    const int32_t code = key / 10;
    if (key < 0 || key % 10 > 2 || std::find(std::begin(MixTableLoader::GEM_CODES), std::end(MixTableLoader::GEM_CODES),
                                              code) == std::end(MixTableLoader::GEM_CODES)) {
      entry.Fail(Quoted("key") + " must be a gem code x 10 + a special stone (0 to 2)");
    }
    const SpecialStoneType stone = Named(record, "specialStone", STONE_NAMES, entry);
    if (ToInt(stone) != key % 10) entry.Fail(Quoted("specialStone") + " does not match the key's last digit");
    const std::string recipe = Name(record, "recipe", entry);
    CheckRecipe(recipe, entry);
    if (!recipes.emplace(key, recipe).second) entry.Fail("the key is authored twice");
  }
  // The keys in the map are already valid and unique, so finding each code with stones 0 to 2
  // shows that the set is complete.
  for (const int32_t code : MixTableLoader::GEM_CODES) {
    for (int32_t stone = 0; stone < 3; ++stone) {
      if (!recipes.contains(code * 10 + stone)) top.Fail("no recipe for the key " + std::to_string(code * 10 + stone));
    }
  }
  return recipes;
}

}  // namespace

std::string MixTableLoader::FileName() const { return (assets_ / RECIPES_FILE).generic_string(); }

bool MixTableLoader::Load(Table& table, std::string& error) const {
  std::string text;
  if (!ReadFile(assets_ / RECIPES_FILE, text)) {
    error = FileName() + ": cannot be read";
    return false;
  }
  return LoadText(text, table, error);
}

// The assignment happens only after ReadTable returns, so a refusal leaves the table as it was.
bool MixTableLoader::LoadText(const std::string& text, Table& table, std::string& error) const {
  try {
    table.mixData = ReadTable(text, FileName());
    return true;
  } catch (const Refusal& refusal) {
    error = refusal.what();
    return false;
  }
}
