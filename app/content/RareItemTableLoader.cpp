/*
 * Turns the rare-item JSON document into a list of shared records, one for each name in the table
 * below and in that table's order. Load reads the file and hands its text to LoadText, which runs
 * ReadTable; that parses the document, has ReadRecord check each element, and places the result in
 * its slot. The checks throw Refusal as soon as something is wrong, and LoadText turns it into
 * false with a message. The render system is optional and is used only to look up sprites.
 */
#include "app/content/RareItemTableLoader.hpp"

#include <array>
#include <set>

#include "app/content/TableReading.hpp"
#include "platform/render/RenderSystem.hpp"

namespace {

using namespace table_reading;

// The position of a row is the position of that item in the finished list, and the number of rows
// is the number of records required. A row added here therefore makes a document without that item
// fail to load.
constexpr std::array<NamedValue<RareItemIndex>, 10> RARE_ITEM_NAMES{{
    {"BeltOfStrength", RareItemIndex::BeltOfStrength},
    {"GlovesOfDexterity", RareItemIndex::GlovesOfDexterity},
    {"BraceletOfIntelligence", RareItemIndex::BraceletOfIntelligence},
    {"RingOfRegeneration", RareItemIndex::RingOfRegeneration},
    {"RingOfWind", RareItemIndex::RingOfWind},
    {"EvasionCloak", RareItemIndex::EvasionCloak},
    {"LuckyPendant", RareItemIndex::LuckyPendant},
    {"LuckyCharm", RareItemIndex::LuckyCharm},
    {"HealthPotion", RareItemIndex::HealthPotion},
    {"ManaPotion", RareItemIndex::ManaPotion},
}};

// The type is tested first, so 3.0 or "3" is refused before any conversion. The range is tested on
// 64 bits, because the cast to 32 bits at the end could otherwise turn a huge number into a
// plausible small one.
int32_t WholeAtLeast(const Json& record, const char* key, int64_t least, const Entry& entry) {
  const Json& value = Require(record, key, entry);
  if (!value.is_number_integer() || value.get<int64_t>() < least || value.get<int64_t>() > 99999999) {
    entry.Fail(Quoted(key) + " must be a whole number from " + std::to_string(least) + " to 99999999");
  }
  return static_cast<int32_t>(value.get<int64_t>());
}

std::string Text(const Json& record, const char* key, const Entry& entry) { return Name(record, key, entry); }

// The two potions are the exceptions, so their descriptions may leave out the "#".
bool HasBonus(RareItemIndex index) { return index != RareItemIndex::HealthPotion && index != RareItemIndex::ManaPotion; }

// Only the presence of the marks is checked, not their number or place. The ring of regeneration
// also counts as having a bonus, so its text needs both "#" and "$".
void CheckTemplate(const std::string& text, const char* key, RareItemIndex index, const Entry& entry) {
  if (HasBonus(index) && text.find('#') == std::string::npos) entry.Fail(Quoted(key) + " must show the bonus with \"#\"");
  if (index == RareItemIndex::RingOfRegeneration && text.find('$') == std::string::npos) {
    entry.Fail(Quoted(key) + " must show the regeneration period with \"$\"");
  }
}

std::shared_ptr<const RareItem> ReadRecord(const Json& record, size_t position, const Entry& top,
                                           const engine::RenderSystem* render) {
  // Until the name is known a refusal can only give the position, counted from 1: the element at
  // index 2 is "rare item 3". Later refusals use the name instead.
  const Entry at = top.Child("rare item " + std::to_string(position + 1));
  if (!record.is_object()) at.Fail("must be an object");
  const std::string indexName = Name(record, "rareItemIdx", at);
  const Entry entry = top.Child("rare item " + Quoted(indexName));
  // "comment" is accepted but not read. Any other field outside this set is refused, so a new
  // field must be added here as well as read below.
  static const std::set<std::string, std::less<>> known{
      "comment",   "rareItemIdx", "itemName_EN", "itemName_KR", "itemDescription_EN", "itemDescription_KR",
      "sprite",    "addPerValue", "ssPerBuy",    "maxStacks"};
  for (const auto& [key, value] : record.items()) {
    if (!known.contains(key)) entry.Fail("unknown field " + Quoted(key));
  }
  auto item = std::make_shared<RareItem>();
  // Reported by position, since a name that matches no row does not identify an item.
  const RareItemIndex index = Named(record, "rareItemIdx", RARE_ITEM_NAMES, at);
  item->rareItemIdx = ToInt(index);
  item->itemName_EN = Text(record, "itemName_EN", entry);
  item->itemName_KR = Text(record, "itemName_KR", entry);
  item->itemDescription_EN = Text(record, "itemDescription_EN", entry);
  item->itemDescription_KR = Text(record, "itemDescription_KR", entry);
  CheckTemplate(item->itemDescription_EN, "itemDescription_EN", index, entry);
  CheckTemplate(item->itemDescription_KR, "itemDescription_KR", index, entry);
  const Json& perValue = Require(record, "addPerValue", entry);
  // Whole and fractional numbers both pass, and 0 is allowed. The limits are tested on the double,
  // before it is narrowed to float.
  if (!perValue.is_number() || perValue.get<double>() < 0 || perValue.get<double>() > 1e6) {
    entry.Fail(Quoted("addPerValue") + " must be a number from 0 to 1000000");
  }
  item->addPerValue = perValue.get<float>();
  item->ssPerBuy = WholeAtLeast(record, "ssPerBuy", 1, entry);
  item->maxStacks = WholeAtLeast(record, "maxStacks", 1, entry);
  // The name is required even without a render system; in that case the item's sprite is left
  // unset.
  const std::string sprite = Name(record, "sprite", entry);
  if (render != nullptr) {
    item->sprite = render->FindSprite(sprite);
    if (!item->sprite) entry.Fail("sprite " + Quoted(sprite) + " is not a registered picture");
  }
  return item;
}

std::vector<std::shared_ptr<const RareItem>> ReadTable(const std::string& text, const std::string& file,
                                                       const engine::RenderSystem* render) {
  const Json root = Parse(text, file);
  const Entry top{file};
  if (!root.is_object()) top.Fail("must be an object with " + Quoted("rareItems"));
  const Json& list = Require(root, "rareItems", top);
  if (!list.is_array()) top.Fail(Quoted("rareItems") + " must be a list");
  // A null slot means that no record has been read for that row yet; both the duplicate check and
  // the final check for gaps rely on this.
  std::vector<std::shared_ptr<const RareItem>> items(RARE_ITEM_NAMES.size());
  for (size_t i = 0; i < list.size(); ++i) {
    std::shared_ptr<const RareItem> item = ReadRecord(list[i], i, top, render);
    for (size_t k = 0; k < RARE_ITEM_NAMES.size(); ++k) {
      if (ToInt(RARE_ITEM_NAMES[k].value) != item->rareItemIdx) continue;
      if (items[k]) top.Fail("rare item " + Quoted(RARE_ITEM_NAMES[k].name) + " is authored twice");
      // The move leaves item null, so the loop must end here: another pass would dereference it in
      // the comparison above.
      items[k] = std::move(item);
      break;
    }
  }
  // The first gap in table order is the one reported, whatever order the document uses.
  for (size_t k = 0; k < items.size(); ++k) {
    if (!items[k]) top.Fail("no record for the rare item " + Quoted(RARE_ITEM_NAMES[k].name));
  }
  return items;
}

}  // namespace

std::string RareItemTableLoader::FileName() const { return (assets_ / RARE_ITEMS_FILE).generic_string(); }

bool RareItemTableLoader::Load(Table& table, std::string& error) const {
  std::string text;
  if (!ReadFile(assets_ / RARE_ITEMS_FILE, text)) {
    error = FileName() + ": cannot be read";
    return false;
  }
  return LoadText(text, table, error);
}

bool RareItemTableLoader::LoadText(const std::string& text, Table& table, std::string& error) const {
  try {
    // ReadTable returns only a complete list, so a refusal leaves the caller's table as it was.
    table.rareItems = ReadTable(text, FileName(), render_);
    return true;
  } catch (const Refusal& refusal) {
    error = refusal.what();
    return false;
  }
}
