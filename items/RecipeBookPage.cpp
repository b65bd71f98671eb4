/*
 * Builds the text of the recipe book from the recipe table and the outcomes recorded in the
 * inventory's mix book. Refresh orders the keys from Keys, looks up the recipe and the seen
 * outcomes for a row, and has Lines turn them into a title and a detail text. A key carries the
 * gem code and the stone together, and the seen outcomes travel as a bit mask in which 0 means the
 * recipe is still unknown. Nothing is written until the localization manager is ready.
 */
#include "items/RecipeBookPage.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "items/InventoryManager.hpp"
#include "items/MixBook.hpp"
#include "items/MixButton.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizationManager.hpp"
#include "skills/SkillSlot.hpp"

namespace {

// The listed order is the page order, and it is not ascending, so sorting the keys would rearrange
// the book.
constexpr std::array<int32_t, 14> kGemCodes{0, 1, 4, 16, 5, 17, 20, 2, 8, 32, 3, 12, 48, 21};
// Indexed by the last digit of a recipe key, so the order must match the stone numbers;
// kSkillStone is the position of "skill_stone".
constexpr std::array<const char*, MixBook::STONES> kStoneKeys{"crystal", "power_stone", "skill_stone"};
constexpr int32_t kSkillStone = 2;
const engine::Color kFound = engine::Color::FromBytes(0xe8, 0xc1, 0x5a);
const engine::Color kUnknown{0.91f, 0.89f, 0.82f, 0.8f};

// Replaces the first "{0}" only, and returns a text without one unchanged.
std::string Filled(std::string line, const std::string& value) {
  const size_t at = line.find("{0}");
  if (at != std::string::npos) line.replace(at, 3, value);
  return line;
}

// Empty fields in the middle are kept, but a trailing separator adds none: "1::2" gives three
// fields and "1:2:" gives two. Empty text gives no fields at all.
std::vector<std::string> Fields(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::stringstream stream(text);
  std::string field;
  while (std::getline(stream, field, separator)) fields.push_back(field);
  return fields;
}

// What each of the recipe's outcomes gives, as "Name ×N", or empty where the text is malformed.
std::array<std::string, MixBook::OUTCOMES> Outcomes(const LocalizationManager& words, const std::string& recipe,
                                                    int32_t gemCode) {
  std::array<std::string, MixBook::OUTCOMES> named{};
  const std::vector<std::string> parts = Fields(recipe, '/');
  // Expects three parts split by '/', of which the second holds the items and the third their
  // quantities, paired by position. Items "0:11:10" with quantities "5:1:3" make outcome 0 five of
  // item 0.
  if (parts.size() != 3) return named;
  const std::vector<std::string> items = Fields(parts[1], ':');
  const std::vector<std::string> quantities = Fields(parts[2], ':');
  if (items.size() != named.size() || quantities.size() != named.size()) return named;
  for (size_t i = 0; i < named.size(); ++i) {
    const std::string key = MixButton::ItemNameKey(std::atoi(items[i].c_str()), gemCode);
    // An outcome without a name key stays empty but keeps its position, so the bits of the mask
    // still line up.
    if (key.empty()) continue;
    // Quantities may be written as decimals and are rounded to the nearest whole number, 2.5 to 3.
    const long quantity = std::lround(std::atof(quantities[i].c_str()));
    named[i] = words.GetLocalizedValue(key) + " ×" + std::to_string(quantity);
  }
  return named;
}

}  // namespace

std::vector<int32_t> RecipeBookPage::Keys() {
  std::vector<int32_t> keys;
  for (const int32_t code : kGemCodes) {
    // The stone takes the last decimal digit, so stone numbers must stay below 10. Code 21 with
    // stone 2 makes key 212, which Lines splits again by dividing by 10.
    for (int32_t stone = 0; stone < MixBook::STONES; ++stone) keys.push_back(code * 10 + stone);
  }
  return keys;
}

std::pair<std::string, std::string> RecipeBookPage::Lines(const LocalizationManager& words, int32_t key,
                                                          const std::string& recipe, int32_t outcomesSeen) {
  const int32_t gemCode = key / 10;
  const int32_t stone = key % 10;
  std::string title;
  for (const std::string& gem : SkillSlot::MixGemKeys(MixButton::FIRST_SKILL_ID + gemCode)) {
    title += (title.empty() ? "" : " + ") + words.GetLocalizedValue(gem);
  }
  title += " + " + words.GetLocalizedValue(kStoneKeys[static_cast<size_t>(stone)]);
  // An unknown recipe gets a leading question mark and a hint. The hint names the skill only when
  // the stone is the skill stone.
  if (outcomesSeen == 0) {
    const std::string skill = words.GetLocalizedValue(MixButton::ItemNameKey(MixButton::SKILL_ITEM_INDEX, gemCode));
    return {"? " + title, stone == kSkillStone ? Filled(words.GetLocalizedValue("recipe_unknown_skill"), skill)
                                               : words.GetLocalizedValue("recipe_unknown")};
  }
  const auto named = Outcomes(words, recipe, gemCode);
  std::string gave;
  int32_t unseen = 0;
  for (int32_t i = 0; i < MixBook::OUTCOMES; ++i) {
    // Bit i stands for outcome i. A mask of 5 shows outcomes 0 and 2 and counts outcome 1 among
    // the unseen.
    if ((outcomesSeen & (1 << i)) == 0) {
      ++unseen;
      continue;
    }
    gave += (gave.empty() ? "" : ", ") + named[static_cast<size_t>(i)];
  }
  std::string detail = Filled(words.GetLocalizedValue("recipe_gave"), gave);
  if (unseen > 0) detail += Filled(words.GetLocalizedValue("recipe_more"), std::to_string(unseen));
  return {title, detail};
}

void RecipeBookPage::Refresh() {
  const LocalizationManager* words = LocalizationManager::instance;
  const InventoryManager* inventory = InventoryManager::instance;
  if (words == nullptr || !words->GetIsReady()) return;
  // The recipes found come first, so the book opens on what the player already knows.
  std::vector<int32_t> keys = Keys();
  const auto seenOf = [inventory](int32_t key) { return inventory != nullptr ? inventory->mixBook.Outcomes(key) : 0; };
  // The stable variant keeps the book's order within both the found and the unknown recipes.
  std::stable_partition(keys.begin(), keys.end(), [&seenOf](int32_t key) { return seenOf(key) != 0; });
  int32_t found = 0;
  // Stops at the shorter of the two lists, so surplus rows keep their old text and surplus keys
  // are not shown.
  for (size_t i = 0; i < rows.size() && i < keys.size(); ++i) {
    Row& row = rows[i];
    row.key = keys[i];
    const int32_t seen = seenOf(row.key);
    if (seen != 0) ++found;
    // Stays empty when the table is unset or lacks the key; Outcomes then yields empty names
    // instead of failing.
    std::string recipe;
    if (recipes != nullptr) {
      const auto entry = recipes->find(row.key);
      if (entry != recipes->end()) recipe = entry->second;
    }
    const auto [title, detail] = Lines(*words, row.key, recipe, seen);
    if (row.title != nullptr) {
      row.title->text = title;
      row.title->color = seen != 0 ? kFound : kUnknown;
    }
    if (row.detail != nullptr) row.detail->text = detail;
  }
  if (countText != nullptr) {
    // The found count covers only the rows filled above, and the total put in for "{1}" is the
    // number of rows, not of keys.
    std::string line = Filled(words->GetLocalizedValue("recipe_count"), std::to_string(found));
    const size_t at = line.find("{1}");
    if (at != std::string::npos) line.replace(at, 3, std::to_string(rows.size()));
    countText->text = line;
  }
}
